// The scenes of the game script and how each one hands its outcome back to the driver.
#pragma once

#include <cstdint>

namespace numeriad {

// How a scene leaves the game script. The driver carries each one out.
enum class outcome {
    go_on,        // the first path completed: the driver goes on with the corridor
    restart_game, // a new game from the first prologue line, with fresh tallies and a reseed
    temple_loop,  // run the temple battle until it shows an ending, then end the game
    end_game,     // the program finishes with status 0
};

// The first path: five field encounters, raising the driver's tallies at every spare prompt.
outcome firstpath(std::int32_t& zabi, std::int32_t& kill);

// The MOTHERSTAR revenge after the grey Starhand is executed: 1 when the player survived, 0 when not.
std::int32_t motherstar();

// The three route finales.
outcome techcircle();
outcome ragniche();
outcome infinitytrangular();

// The time-loop encounters of the Ragniche finale: 1 when the player came through, 0 when not.
std::int32_t tri();
std::int32_t rec();
std::int32_t pen();

// The temple battle: 1 when an ending was shown, 0 when the battle was lost or ran out of turns.
std::int32_t ug();

// The two endings, shown by the temple battle.
void zabiend();
void killend();

} // namespace numeriad
