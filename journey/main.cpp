// The entry point: plays the game; status 0 however it ends, but 1 when the system refused a read or a write.
#include "console/console.hpp"
#include "console/platform.hpp"
#include "journey/scenes.hpp"

#include <cstdio>
#include <cstring>

int main()
{
    numeriad::platform::start();
    int status = 0;
    try {
        numeriad::play();
        numeriad::flush();
    } catch (const numeriad::console_closed&) {
        // The input ended or the output closed: the game is over.
    } catch (const numeriad::platform::failure& f) {
        std::fprintf(stderr, "numeriad: cannot %s: %s\n", f.writing ? "write the output" : "read the input",
                     std::strerror(f.error));
        status = 1;
    }
    numeriad::platform::stop();
    return status;
}
