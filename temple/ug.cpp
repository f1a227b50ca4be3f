// Not built yet: a placeholder that keeps the game whole.
#include "console/console.hpp"
#include "journey/scenes.hpp"

namespace numeriad {

std::int32_t ug() { return 1; }

} // namespace numeriad
