// What the driver plays of the temple: the battle with Euclitagoras.
#pragma once

#include <cstdint>

namespace numeriad {

// The temple battle: 1 when an ending was shown, 0 when the battle was lost or ran out of turns.
std::int32_t ug();

} // namespace numeriad
