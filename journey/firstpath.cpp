// Not built yet: a placeholder that keeps the game whole.
#include "console/console.hpp"
#include "journey/scenes.hpp"

namespace numeriad {

outcome firstpath(std::int32_t& /*zabi*/, std::int32_t& /*kill*/) { return outcome::go_on; }

} // namespace numeriad
