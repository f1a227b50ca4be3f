// Not built yet: a placeholder that keeps the game whole.
#include "console/console.hpp"
#include "journey/scenes.hpp"

namespace numeriad {

outcome ragniche() { return outcome::end_game; }

} // namespace numeriad
