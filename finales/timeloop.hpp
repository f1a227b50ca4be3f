// The time-loop encounters that the Ragniche finale plays, and the texts they share with it.
#pragma once

#include <cstdint>
#include <string_view>

namespace numeriad {

// The three encounters, one per time-loop turn: 1 when the player came through, 0 when not.
std::int32_t tri();
std::int32_t rec();
std::int32_t pen();

// The word "time" twelve times: it opens every time-loop encounter and closes every time-loop turn.
inline constexpr std::string_view time_banner = "timetimetimetimetimetimetimetimetimetimetimetime\n";

} // namespace numeriad
