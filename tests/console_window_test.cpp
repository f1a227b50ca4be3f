// The Windows console window's last screen: kept until a key only when the game owns the window; and the
// lines its own line editor hands over, read as they are seen.
#include "platform/windows/console_window.hpp"
#include "platform/windows/line_forms.hpp"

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
    // Waits without a time limit and passes on only the count, so the end of the input reaches the
    // caller as 0 bytes rather than as an error.
    return platform::read(reinterpret_cast<unsigned char*>(buf), capacity, platform::forever, platform::wait::pause).n;
}

struct window_case {
    const char* started;
    bool input_is_console;
    bool output_is_console;
    unsigned long attached_processes;
    bool owns;
};

// Ownership needs all three: console input, console output and exactly one attached process. A
// count of 0 must not pass for "alone", so the last row expects false though both streams are
// consoles.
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
    // Two keys are scripted and one must be left over, which shows that the wait takes a single
    // key and leaves the rest unread.
    scripted::begin("xy", "");
    hold_last_screen(write_out, read_key);
    EXPECT_TRUE(scripted::same_text(std::string(closing_line) + "[pause]", scripted::transcript()));
    EXPECT_EQ(scripted::keys_left(), 1u);

    // With no key scripted the read meets the end of the input at once; the wait must return then,
    // not ask again.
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
                         // Reports one key, so a wrongly made read would still end the wait and
                         // show up in the flag instead of hanging the test.
                         return std::size_t{1};
                     });
    EXPECT_FALSE(read);
}

TEST(ConsoleWindow, AFailedReadEndsTheWaitQuietly)
{
    scripted::begin("", "");
    // The return type is spelled out because a body that only throws would be deduced as void. The
    // failure must be caught inside hold_last_screen.
    EXPECT_NO_THROW(hold_last_screen(write_out, [](char*, std::size_t) -> std::size_t {
        throw platform::failure{false, 5};
    }));
}

// Lines as ReadConsoleW hands them over, in UTF-16, and as the game reads them.
struct line_case {
    const char* typed;
    std::u16string line;
    std::u16string read;
};

const line_case line_cases[] = {
    {"full-width digits", u"\uFF16\uFF10\r\n", u"60\r\n"},
    {"every full-width digit", u"\uFF10\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17\uFF18\uFF19", u"0123456789"},
    {"a full-width minus", u"\uFF0D\uFF15\r\n", u"-5\r\n"},
    {"a full-width plus", u"\uFF0B\uFF17", u"+7"},
    {"the minus sign", u"\u2212\uFF13", u"-3"},
    {"two numbers between ideographic spaces", u"\u3000\uFF11\uFF12\u3000\uFF13\uFF14", u" 12 34"},
    {"a no-break space and an em space", u"1\u00A02\u20033", u"1 2 3"},
    {"ASCII, a tab and the line break as typed", u" -5\t+7\r\n", u" -5\t+7\r\n"},
    {"Hangul and a full-width letter stay", u"\uAC00\uFF21\uFF16", u"\uAC00\uFF216"},
    {"a character beyond U+FFFF stays whole", u"\U0001F600\uFF11", u"\U0001F6001"},
    {"the full-width signs that are no sign stay", u"\uFF0A\uFF0F\uFF1D", u"\uFF0A\uFF0F\uFF1D"},
};

TEST(ConsoleLine, ReadAsSeen)
{
    for (const auto& c : line_cases) {
        // A copy, since read_as_seen rewrites the buffer in place and the table is const.
        std::u16string line = c.line;
        platform::line_forms::read_as_seen(line.data(), line.size());
        EXPECT_EQ(line, c.read) << c.typed;
    }
}

TEST(ConsoleLine, OnlyTheLengthGivenIsRead)
{
    std::u16string line = u"\uFF11\uFF12";
    // The length counts UTF-16 units: with 1, the second digit lies outside it and must stay
    // full-width.
    platform::line_forms::read_as_seen(line.data(), 1);
    EXPECT_EQ(line, u"1\uFF12");
}

} // namespace
} // namespace numeriad
