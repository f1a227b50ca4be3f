// What the driver plays of the journey: the first path.
#pragma once

#include "common/outcome.hpp"

#include <cstdint>

namespace numeriad {

// The first path: five field encounters, raising the driver's tallies at every spare prompt.
outcome firstpath(std::int32_t& zabi, std::int32_t& kill);

} // namespace numeriad
