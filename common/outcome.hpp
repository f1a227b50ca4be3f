// How a scene hands the way it leaves the game script back to the driver.
#pragma once

namespace numeriad {

// How a scene leaves the game script. The driver carries each one out.
enum class outcome {
    go_on,        // the first path completed: the driver goes on with the corridor
    restart_game, // a new game from the first prologue line, with fresh tallies and a reseed
    temple_loop,  // run the temple battle until it shows an ending, then end the game
    end_game,     // the program finishes with status 0
};

} // namespace numeriad
