// The Windows console window's last screen: kept until a key only when the game owns the window.
#include "platform/windows/console_window.hpp"

#include "console/platform.hpp"
#include "tests/scripted.hpp"

#include <string>

namespace numeriad {
namespace {

using platform::console_window::closing_line;
using platform::console_window::hold_last_screen;
using platform::console_window::owns_window;

// The platform's own write and a read of one key, as the Windows console's stop calls them.
bool write_out(const char* bytes, std::size_t n) { return platform::write(platform::text::output, bytes, n); }
std::size_t read_key(char* buf, std::size_t capacity)
{
    return platform::read(reinterpret_cast<unsigned char*>(buf), capacity, platform::forever, platform::wait::pause).n;
}

struct window_case {
    const char* started;
    bool input_is_console;
    bool output_is_console;
    unsigned long attached_processes;
    bool owns;
};

const window_case window_cases[] = {
    {"by a double-click: a console of its own", true, true, 1, true},
    {"from cmd.exe or PowerShell: the console is shared", true, true, 2, false},
    {"under a debugger or a launcher that stays", true, true, 3, false},
    {"with its input piped", false, true, 1, false},
    {"with its output to a file or a pipe", true, false, 1, false},
    {"by a terminal emulator over pipes", false, false, 0, false},
    {"where the console list cannot be had", true, true, 0, false},
};

TEST(ConsoleWindow, OwnedOnlyWhenTheGameIsAloneOnItsConsole)
{
    for (const auto& c : window_cases)
        EXPECT_EQ(owns_window(c.input_is_console, c.output_is_console, c.attached_processes), c.owns) << c.started;
}

TEST(ConsoleWindow, TheLastScreenWaitsForOneKeyAfterTheClosingLine)
{
    scripted::begin("xy", "");
    hold_last_screen(write_out, read_key);
    EXPECT_TRUE(scripted::same_text(std::string(closing_line) + "[pause]", scripted::transcript()));
    EXPECT_EQ(scripted::keys_left(), 1u);

    scripted::begin("", "");
    hold_last_screen(write_out, read_key);
    EXPECT_TRUE(scripted::same_text(std::string(closing_line) + "[pause end]", scripted::transcript()));
}

TEST(ConsoleWindow, AClosedOutputEndsTheGameWithoutAWait)
{
    bool read = false;
    hold_last_screen([](const char*, std::size_t) { return false; },
                     [&read](char*, std::size_t) {
                         read = true;
                         return std::size_t{1};
                     });
    EXPECT_FALSE(read);
}

TEST(ConsoleWindow, AFailedReadEndsTheWaitQuietly)
{
    scripted::begin("", "");
    EXPECT_NO_THROW(hold_last_screen(write_out, [](char*, std::size_t) -> std::size_t {
        throw platform::failure{false, 5};
    }));
}

} // namespace
} // namespace numeriad
