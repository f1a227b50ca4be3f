// The texts that the Ragniche finale and its time-loop encounters share.
#pragma once

#include <string_view>

namespace numeriad {

// The word "time" twelve times: it opens every time-loop encounter and closes every time-loop turn.
inline constexpr std::string_view time_banner = "timetimetimetimetimetimetimetimetimetimetimetime\n";

// Shown when the player beats the Rectangular or the Pentakiller in a time loop.
inline constexpr std::string_view timeloop_victory = "승리를 거뒀다!\n";

} // namespace numeriad
