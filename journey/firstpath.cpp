// The first path: the five field encounters in their fixed order, and the MOTHERSTAR revenge where due.
#include "journey/journey.hpp"

#include "common/field.hpp"
#include "finales/finales.hpp"
#include "journey/field.hpp"

namespace numeriad {
namespace {

// Raises the tally the verdict names; false when the encounter was lost.
bool tally(verdict v, std::int32_t& zabi, std::int32_t& kill)
{
    if (v == verdict::spared) ++zabi;
    if (v == verdict::executed) ++kill;
    return v != verdict::lost;
}

} // namespace

outcome firstpath(std::int32_t& zabi, std::int32_t& kill)
{
    answer dap; // the one answer of every sum on the path
    if (!tally(deathtrangular(dap), zabi, kill)) return outcome::restart_game;
    if (!tally(chaosrectangular(dap), zabi, kill)) return outcome::restart_game;
    if (!tally(darktrangular(dap), zabi, kill)) return outcome::restart_game;
    if (!tally(flamepentakiller(dap), zabi, kill)) return outcome::restart_game;
    const verdict gray = graystarhand(dap);
    if (!tally(gray, zabi, kill)) return outcome::restart_game;
    const bool graykill = gray == verdict::executed;
    if (graykill && motherstar() == 0) return outcome::end_game;
    return outcome::go_on;
}

} // namespace numeriad
