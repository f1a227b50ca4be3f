// The texts that the Ragniche finale and its time-loop encounters share.
#pragma once

#include <string_view>

namespace numeriad {

// The word "time" twelve times: it opens every time-loop encounter and closes every time-loop turn.
inline constexpr std::string_view time_banner = "timetimetimetimetimetimetimetimetimetimetimetime\n";

} // namespace numeriad
