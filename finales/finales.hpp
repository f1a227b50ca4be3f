// What the other chapters and the driver play of the finales: the MOTHERSTAR revenge and the three route finales.
#pragma once

#include "common/outcome.hpp"

#include <cstdint>

namespace numeriad {

// The MOTHERSTAR revenge after the grey Starhand is executed: 1 when the player survived, 0 when not.
std::int32_t motherstar();

// The three route finales.
outcome techcircle();
outcome ragniche();
outcome infinitytrangular();

} // namespace numeriad
