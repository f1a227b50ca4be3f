// What the temple battle and the two endings share.
#pragma once

#include <string_view>

namespace numeriad {

// "End", "Of" and "Numeriad", each followed by a pause: the close of both endings and of the temple death.
void end_of_numeriad();

} // namespace numeriad
