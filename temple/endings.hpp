// What the temple battle and the two endings share.
#pragma once

#include <initializer_list>
#include <string_view>

namespace numeriad {

// Shows each line in turn, each followed by a pause.
void show_each_with_pause(std::initializer_list<std::string_view> lines);

// "End", "Of" and "Numeriad", each followed by a pause: the close of both endings and of the temple death.
void end_of_numeriad();

} // namespace numeriad
