// The built binary's command line: --help, --version, arguments it does not know, and no argument, which
// starts the game (warning once on stderr when the locale is not UTF-8).
#include "tests/e2e.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace numeriad::e2e {
namespace {

// For the argument tests: LC_ALL outranks LC_CTYPE and LANG, so no locale warning can mix into the
// stderr they compare exactly.
const std::vector<std::string> utf8_locale = {"LC_ALL=C.UTF-8"};
// One Enter for each of the prologue's fifteen pauses, then 0 to quit. The argument tests pass it
// too, so a game started by mistake would play through and show in the output.
const std::string quit_at_start_prompt = std::string(15, '\n') + "0\n";

// WEXITSTATUS means something only after WIFEXITED, so a death by signal is false for every code.
bool exited_with(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

TEST(EndToEndOptions, HelpShowsUsageInKoreanAndEnglishWithoutStartingTheGame)
{
    const invocation r = run_with({"--help"}, utf8_locale, quit_at_start_prompt);
    EXPECT_TRUE(exited_with(r.status, 0));
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.starts_with("사용법: numeriad [--help | --version]\n")) << r.out;
    for (const char* part : {"\nUsage: numeriad [--help | --version]\n", "아무 키나", "Enter", "UTF-8 터미널",
                             "UTF-8 terminal", "--version"}) {
        EXPECT_NE(r.out.find(part), std::string::npos) << "missing \"" << part << "\" in:\n" << r.out;
    }
    EXPECT_EQ(r.out.find("PLEASE PRESS"), std::string::npos) << r.out;
}

TEST(EndToEndOptions, VersionShowsTheNameAndTheBuildsVersion)
{
    // regex_match must cover the whole string: 1.2.3 passes, 1.2 and 1.2.3-rc do not.
    EXPECT_TRUE(std::regex_match(NUMERIAD_VERSION, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
    const invocation r = run_with({"--version"}, utf8_locale, quit_at_start_prompt);
    EXPECT_TRUE(exited_with(r.status, 0));
    EXPECT_EQ(r.out, "numeriad " NUMERIAD_VERSION "\n");
    EXPECT_EQ(r.err, "");
}

TEST(EndToEndOptions, AnyOtherArgumentIsAOneLineErrorNamingHelp)
{
    struct bad_case {
        std::vector<std::string> args;
        std::string named; // the argument the error names
    };
    // The error names the first argument that does not fit. After a leading --help or --version a
    // second argument is one too many, even a known option: {"--version", "--help"} names --help,
    // while {"-x", "--help"} stops at -x. An empty argument still counts and is named as ''.
    const bad_case cases[] = {
        {{"-x"}, "-x"},
        {{"--bogus"}, "--bogus"},
        {{"-h"}, "-h"},
        {{"help"}, "help"},
        {{""}, ""},
        {{"--help", "extra"}, "extra"},
        {{"--version", "--help"}, "--help"},
        {{"-x", "--help"}, "-x"},
    };
    for (const bad_case& c : cases) {
        const invocation r = run_with(c.args, utf8_locale, quit_at_start_prompt);
        EXPECT_TRUE(exited_with(r.status, 2)) << c.named << ": status " << r.status;
        EXPECT_EQ(r.out, "") << c.named;
        EXPECT_EQ(r.err, "numeriad: unknown argument '" + c.named + "' (see numeriad --help)\n");
    }
}

TEST(EndToEndOptions, AStandardErrorWhoseReaderHasGoneNeverKillsIt)
{
    // The error is written to a pipe no one reads: the status is still the one for the argument, not
    // death by SIGPIPE.
    int err[2];
    ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
    ::close(err[0]);
    // The read end is closed before the game starts, so its first write to stderr already meets a
    // broken pipe, and spawn puts SIGPIPE at its default, deadly action. Status 2 is reached only
    // if the game itself survives that write.
    const pid_t pid = spawn(-1, -1, err[1], -1, {"--bogus"});
    ::close(err[1]);
    const int status = wait_status(pid);
    EXPECT_TRUE(exited_with(status, 2)) << "status " << status;
}

TEST(EndToEndOptions, NoArgumentStartsTheGameAndWarnsOnceWhenTheLocaleIsNotUtf8)
{
    const std::string warning = "numeriad: the locale does not use UTF-8, but the game writes UTF-8: "
                                "its Korean shows only in a UTF-8 terminal (try LANG=C.UTF-8)\n";
    struct locale_case {
        std::vector<std::string> locale;
        bool utf8;
    };
    // The first variable set among LC_ALL, LC_CTYPE and LANG decides: LC_CTYPE=C warns despite
    // LANG=C.UTF-8, and LC_CTYPE=C.utf8 is quiet despite LANG=C. With none set, the locale is C
    // and the warning is due.
    const locale_case cases[] = {
        {{"LC_ALL=C.UTF-8"}, true},
        {{"LANG=C.UTF-8"}, true},
        {{"LC_CTYPE=C.utf8", "LANG=C"}, true},
        {{"LANG=xx_YY.UTF-8"}, true}, // not installed: its name still says UTF-8
        {{}, false},
        {{"LC_ALL=C"}, false},
        {{"LANG=POSIX"}, false},
        {{"LC_ALL=C", "LANG=C.UTF-8"}, false},
        {{"LC_CTYPE=C", "LANG=C.UTF-8"}, false},
    };
    for (const locale_case& c : cases) {
        std::string named;
        for (const std::string& v : c.locale) named += v + " ";
        const invocation r = run_with({}, c.locale, quit_at_start_prompt);
        EXPECT_TRUE(exited_with(r.status, 0)) << named;
        EXPECT_EQ(r.out, prologue_and_prompt()) << named;
        // Comparing all of stderr also catches a warning written twice.
        EXPECT_EQ(r.err, c.utf8 ? "" : warning) << named;
    }
}

} // namespace
} // namespace numeriad::e2e
