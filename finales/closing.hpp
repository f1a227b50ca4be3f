// The line that closes the Techcircle and the Infinity Trangular finales, right before the temple.
#pragma once

#include <string_view>

namespace numeriad {

inline constexpr std::string_view finale_closing = "end of numeriad\n";

} // namespace numeriad
