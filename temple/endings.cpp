// Not built yet: a placeholder that keeps the game whole.
#include "console/console.hpp"
#include "journey/scenes.hpp"

namespace numeriad {

void zabiend() {}
void killend() {}

} // namespace numeriad
