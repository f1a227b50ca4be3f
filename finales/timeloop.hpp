// The time-loop encounters that the Ragniche finale plays, and what they share with it.
#pragma once

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/paused.hpp"

#include <cstdint>
#include <string_view>

namespace numeriad {

// The three encounters, one per time-loop turn: 1 when the player came through, 0 when not.
std::int32_t tri();
std::int32_t rec();
std::int32_t pen();

// The word "time" twelve times: it opens every time-loop encounter and closes every time-loop turn.
inline constexpr std::string_view time_banner = "timetimetimetimetimetimetimetimetimetimetimetime\n";

// How the three lines of dots before a time-loop monster come: the Trangular's share one key.
enum class dots { one_key, a_key_each };

// How every time-loop encounter opens: the time banner, three lines of dots and the monster's figure.
inline void time_loop_opening(dots d, figure monster)
{
    show(time_banner);
    if (d == dots::one_key) {
        show("...");
        show("...");
        show_paused("...");
    } else {
        approach();
    }
    show_paused(monster);
}

} // namespace numeriad
