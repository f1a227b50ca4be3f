// The entry point: plays the game and always ends with status 0.
#include "console/console.hpp"
#include "console/platform.hpp"
#include "journey/scenes.hpp"

int main()
{
    numeriad::platform::start();
    try {
        numeriad::play();
        numeriad::flush();
    } catch (const numeriad::console_closed&) {
        // The input ended or the output closed: the game is over.
    }
    return 0;
}
