// The real binary on a pseudo-terminal in Linux's default modes (no IUTF8): the keyboard held, answers
// edited by the game, keys for pauses dropped, whole keys, and the terminal given back however it ends.
#include "tests/e2e.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace numeriad::e2e {
namespace {

bool exited_cleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// The game at the start prompt, the prologue's fifteen pauses answered with Enter in one go; found is
// the terminal's mode before the game took the keyboard.
game at_start_prompt(termios* found = nullptr)
{
    game g = launch_terminal();
    if (found) *found = terminal_mode(g);
    EXPECT_TRUE(settle(g));
    send(g, std::string(15, '\r'));
    EXPECT_TRUE(settle(g));
    EXPECT_EQ(g.out, prologue_and_prompt());
    return g;
}

// Waits until the game's process state is or is no longer 'T' (stopped).
bool wait_stopped(const game& g, bool stopped)
{
    for (int i = 0; i < 500; ++i) {
        if ((process_state(g) == 'T') == stopped) return true;
        ::usleep(10'000);
    }
    return false;
}

// Continues a game that a flood of stops may have left stopped, until it stays running.
void keep_running(const game& g)
{
    int running = 0;
    for (int i = 0; i < 500 && running < 5; ++i) {
        if (process_state(g) == 'T') {
            ::kill(g.pid, SIGCONT);
            running = 0;
        } else {
            ++running;
        }
        ::usleep(10'000);
    }
}

// Sends count SIGTSTP, every_us apart (0: as fast as they go), and SIGCONT all the while from a second
// thread, until the count is sent or end() is called.
struct stop_flood {
    std::atomic<bool> done{false};
    std::thread stops;
    std::thread resumes;
    stop_flood(pid_t pid, int count, useconds_t every_us)
        : stops([this, pid, count, every_us] {
              for (int i = 0; i < count && !done; ++i) {
                  ::kill(pid, SIGTSTP);
                  if (every_us > 0) ::usleep(every_us);
              }
              done = true;
          }),
          resumes([this, pid, every_us] {
              while (!done) {
                  ::kill(pid, SIGCONT);
                  if (every_us > 0) ::usleep(every_us);
              }
          })
    {
    }
    void end()
    {
        done = true;
        stops.join();
        resumes.join();
    }
};

// Reads the game's output until it has ended, the output shows the text or the flood (if any) is over,
// without reaping the game, so no signal can reach a recycled process id. True when it has ended.
bool read_until(game& g, std::string_view text, const stop_flood* flood = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && !(flood && flood->done)) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(g.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == g.pid)
            return true;
        if (!text.empty() && g.out.find(text) != std::string::npos) return false;
        pollfd p{g.from_game, POLLIN, 0};
        char buf[4096];
        if (::poll(&p, 1, 5) <= 0) continue;
        const ssize_t got = ::read(g.from_game, buf, sizeof buf);
        for (ssize_t i = 0; i < got; ++i)
            if (buf[i] != '\r') g.out += buf[i];
    }
    return false;
}

TEST(EndToEndKeyboard, KeysPressedForPausesNeverReachAnAnswer)
{
    // Fifty keys held at the first pause: fifteen go to the pauses, the rest are dropped when the start
    // prompt begins to read, so the 0 typed there ends the game (with them, the line is no number and
    // the first path would start).
    game g = launch_terminal();
    ASSERT_TRUE(settle(g));
    send(g, std::string(50, 'k'));
    ASSERT_TRUE(settle(g));
    send(g, "0\r");
    EXPECT_TRUE(exited_cleanly(wait_end(g)));
    std::string expected;
    for (int i = 0; i < 15; ++i) expected += opening(i) + "k";
    EXPECT_EQ(g.out, expected + std::string(start_prompt) + "0\n");
    finish(g);
}

TEST(EndToEndKeyboard, TheGameEditsAnswers)
{
    // Typed at the start prompt -> what the line editor echoes; each line reads as 0, ending the game.
    struct edit {
        const char* typed;
        const char* echoed;
    };
    const edit edits[] = {
        {"가\x7f"
         "0\r",
         "가\b \b\b \b0\n"},                 // Backspace takes back the whole Hangul character, two columns
        {"1\x08"
         "0\r",
         "1\b \b0\n"},                       // ^H erases too
        {"\x1b[D0\x1b[C\r", "0\n"},          // arrow keys are ignored, never put into the line
        {"\x1bOP0\r", "0\n"},                // and so are function keys
        {"12\x15"
         "0\n",
         "12\b \b\b \b0\n"},                 // Ctrl-U erases the line; LF ends a line as CR does
        {"0\x04\x09\r", "0\n"},              // Ctrl-D on a line that is not empty, and Tab, are ignored
    };
    for (const edit& e : edits) {
        game g = at_start_prompt();
        send(g, e.typed);
        const std::string typed = ::testing::PrintToString(std::string(e.typed));
        EXPECT_TRUE(exited_cleanly(wait_end(g))) << "typed " << typed;
        EXPECT_EQ(g.out, prologue_and_prompt() + e.echoed) << "typed " << typed;
        finish(g);
    }
}

TEST(EndToEndKeyboard, KeysTypedAfterAnAnswerAreEchoedOnce)
{
    // 1 plays the first path, whose first wait is a pause: the k typed with the answer is its key, echoed
    // by the pause alone (the terminal's own echo is off).
    game g = at_start_prompt();
    send(g, "1\rk");
    ASSERT_TRUE(settle(g));
    ASSERT_FALSE(g.exited);
    const std::string after = g.out.substr(prologue_and_prompt().size());
    EXPECT_TRUE(after.starts_with("1\n")) << after;
    EXPECT_EQ(std::count(after.begin(), after.end(), 'k'), 1) << after;
    EXPECT_TRUE(in_key_mode(g));
    finish(g);
}

TEST(EndToEndKeyboard, EachKeyAtAPauseIsReadWhole)
{
    struct key_case {
        std::vector<std::string> parts; // sent 50 ms apart, as over a slow link
        std::vector<std::string> echoes; // one per pause the bytes answer
    };
    const key_case cases[] = {
        {{"\x13"}, {""}},                                     // Ctrl-S is a key, not flow control
        {{"\x1b", "[", "D"}, {""}},                           // an arrow key arriving byte by byte
        {{"\xea", "\xb0\x80"}, {"가"}},                        // a Hangul character split 1+2
        {{"\xe0k"}, {"", "k"}},                               // a lead byte that k cannot continue
        {{"\x1b[1;2;3;4;5;6;7;8;9;10;11;12~"}, {""}},         // a control sequence of 29 bytes
        {{"\x1b]0;a window title longer than a key\x07"}, {""}}, // a string, to BEL
        {{"\x1bx"}, {""}},                                    // Alt+x
        {{"\x1b"}, {""}},                                     // Esc alone
        {{"\xe2\x80\xae"}, {""}},                             // U+202E right-to-left override
        {{"\xe2\x80\xa8"}, {""}},                             // U+2028 line separator
        {{"\xef\xbf\xbe"}, {""}},                             // U+FFFE, a noncharacter
        {{"\x04"}, {""}},                                     // Ctrl-D is a key like any other here
    };
    game g = launch_terminal();
    ASSERT_TRUE(settle(g));
    int pause = 0;
    std::string expected = opening(0);
    ASSERT_EQ(g.out, expected);
    for (const key_case& c : cases) {
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            if (i > 0) ::usleep(50'000);
            send(g, c.parts[i]);
        }
        for (const std::string& echo : c.echoes) expected += echo + opening(++pause);
        ASSERT_TRUE(settle(g));
        ASSERT_FALSE(g.exited) << ::testing::PrintToString(c.parts[0]);
        ASSERT_EQ(g.out, expected) << "after " << ::testing::PrintToString(c.parts[0]);
    }
    finish(g);
}

TEST(EndToEndKeyboard, ATerminalFoundWithoutCanonicalModeAndMinZero)
{
    // A read that returns nothing is no end of input: the game sets its own VMIN and VTIME, for pauses
    // and asks alike.
    game probe = launch_terminal();
    termios found = terminal_mode(probe);
    finish(probe);
    found.c_lflag &= static_cast<tcflag_t>(~ICANON);
    found.c_cc[VMIN] = 0;
    found.c_cc[VTIME] = 0;
    game g = launch_terminal(&found);
    ASSERT_TRUE(settle(g));
    send(g, std::string(15, '\r'));
    ASSERT_TRUE(settle(g));
    ASSERT_FALSE(g.exited);
    EXPECT_EQ(g.out, prologue_and_prompt());
    send(g, "0\r");
    EXPECT_TRUE(exited_cleanly(wait_end(g)));
    EXPECT_EQ(g.out, prologue_and_prompt() + "0\n");
    EXPECT_TRUE(same_mode(terminal_mode(g), found));
    finish(g);
}

TEST(EndToEndKeyboard, ANonBlockingTerminalIsWaitedOn)
{
    // The game's standard input shares its open file with the harness's side: once it is non-blocking,
    // a read with no key waiting fails with EAGAIN, which is no end of input.
    game g = launch_terminal();
    ASSERT_TRUE(settle(g));
    ASSERT_EQ(::fcntl(g.terminal, F_SETFL, ::fcntl(g.terminal, F_GETFL) | O_NONBLOCK), 0);
    send(g, "a");
    EXPECT_FALSE(read_until(g, opening(1)));
    ::usleep(100'000);
    send(g, "b");
    EXPECT_FALSE(read_until(g, opening(2)));
    EXPECT_EQ(g.out, opening(0) + "a" + opening(1) + "b" + opening(2));
    ::kill(g.pid, SIGTERM);
    const int status = wait_end(g);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    finish(g);
}

TEST(EndToEndKeyboard, TheTerminalIsGivenBackAtTheEndWithItsQueueEmptied)
{
    struct ending {
        const char* name;
        const char* typed; // at the start prompt
    };
    for (const ending e : {ending{"the player quits", "0\rxyz"}, ending{"the input ends", "\x04xyz"}}) {
        game g = launch_terminal();
        const termios before = terminal_mode(g);
        ASSERT_TRUE(settle(g));
        send(g, std::string(15, '\r'));
        ASSERT_TRUE(settle(g));
        send(g, e.typed);
        EXPECT_TRUE(exited_cleanly(wait_end(g))) << e.name;
        EXPECT_TRUE(same_mode(terminal_mode(g), before)) << e.name;
        EXPECT_EQ(leftover_input(g), "") << e.name << ": keys left for the shell";
        finish(g);
    }
}

TEST(EndToEndKeyboard, EveryTerminatingSignalGivesTheTerminalBack)
{
    // The signals that end a process and can be caught, at a pause (with keys waiting in the queue,
    // typed while the game was stopped) and at an ask (with an answer half typed). The game dies by the
    // same signal; a sanitizer build reports SIGSEGV, SIGBUS and SIGFPE itself and exits.
    const int signals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGABRT, SIGSEGV, SIGBUS,
                           SIGFPE,  SIGILL,  SIGTRAP, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,  SIGRTMIN};
    for (const bool at_ask : {false, true}) {
        for (const int sig : signals) {
            const std::string where =
                std::string(at_ask ? "at an ask" : "at a pause") + ", signal " + std::to_string(sig);
            game g = launch_terminal();
            const termios before = terminal_mode(g);
            if (at_ask) {
                ASSERT_TRUE(settle(g));
                send(g, std::string(15, '\r'));
                ASSERT_TRUE(settle(g));
                send(g, "12");
                ASSERT_TRUE(settle(g));
                ASSERT_TRUE(g.out.ends_with("12")) << where;
                // Ctrl-C and Ctrl-\ come from the keyboard, as the player sends them.
                if (sig == SIGINT || sig == SIGQUIT)
                    send(g, sig == SIGINT ? "\x03" : "\x1c");
                else
                    ::kill(g.pid, sig);
            } else {
                ASSERT_TRUE(settle(g));
                ::kill(g.pid, SIGSTOP);
                ASSERT_TRUE(wait_stopped(g, true)) << where;
                send(g, "xyz");
                ::kill(g.pid, sig);
                ::kill(g.pid, SIGCONT);
            }
            const int status = wait_end(g);
            const bool reported = NUMERIAD_SANITIZED && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE);
            EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == sig) || (reported && WIFEXITED(status)))
                << where << ", status " << status;
            EXPECT_TRUE(same_mode(terminal_mode(g), before)) << where;
            EXPECT_EQ(leftover_input(g), "") << where << ": keys left for the shell";
            finish(g);
        }
    }
}

TEST(EndToEndKeyboard, SignalsTheLauncherIgnoredStayIgnored)
{
    game g = launch_terminal(nullptr, {SIGINT, SIGHUP, SIGTSTP});
    const termios before = terminal_mode(g);
    ASSERT_TRUE(settle(g));
    ::kill(g.pid, SIGINT);
    ::kill(g.pid, SIGHUP);
    ::kill(g.pid, SIGTSTP);
    send(g, "\x03\x1a"); // Ctrl-C and Ctrl-Z do nothing, and are not keys either
    ::usleep(100'000);
    ASSERT_TRUE(settle(g));
    ASSERT_FALSE(g.exited);
    EXPECT_NE(process_state(g), 'T');
    send(g, "a");
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(g.out, opening(0) + "a" + opening(1));
    ::kill(g.pid, SIGTERM);
    const int status = wait_end(g);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(same_mode(terminal_mode(g), before));
    finish(g);
}

TEST(EndToEndKeyboard, CtrlZAtAnAskKeepsTheTypedDigitsAndShowsTheQuestionAgain)
{
    termios before{};
    game g = at_start_prompt(&before);
    ASSERT_TRUE(in_key_mode(g));
    send(g, "0");
    ASSERT_TRUE(settle(g));
    send(g, "\x1a");
    ASSERT_TRUE(wait_stopped(g, true));
    EXPECT_TRUE(same_mode(terminal_mode(g), before)) << "the terminal is given back while the game is stopped";
    ::kill(g.pid, SIGCONT);
    ASSERT_TRUE(wait_stopped(g, false));
    ASSERT_TRUE(settle(g));
    EXPECT_TRUE(in_key_mode(g));
    const std::string redraw = "\n예...1 아니요...0\n0";
    EXPECT_EQ(g.out, prologue_and_prompt() + "0" + redraw);
    send(g, "\r");
    EXPECT_TRUE(exited_cleanly(wait_end(g)));
    EXPECT_EQ(g.out, prologue_and_prompt() + "0" + redraw + "\n");
    finish(g);
}

TEST(EndToEndKeyboard, AFloodOfStopsNeitherNestsNorLosesTheMode)
{
    game g = launch_terminal();
    const termios before = terminal_mode(g);
    ASSERT_TRUE(settle(g));
    stop_flood flood(g.pid, 20000, 0);
    read_until(g, "", &flood);
    flood.end();
    keep_running(g);
    ASSERT_TRUE(settle(g));
    ASSERT_FALSE(g.exited) << "status " << g.status;
    EXPECT_TRUE(in_key_mode(g));
    send(g, "a");
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(g.out, opening(0) + "a" + opening(1));
    ::kill(g.pid, SIGTERM);
    wait_end(g);
    EXPECT_TRUE(same_mode(terminal_mode(g), before));
    finish(g);
}

TEST(EndToEndKeyboard, StopsRacingModeSwitchesNeverLeaveKeyMode)
{
    // Stops and resumes land all through the prologue's pauses and the end of the game: the mode
    // found at start must be the one left, wherever a stop lands.
    for (int game_number = 0; game_number < 60; ++game_number) {
        game g = launch_terminal();
        const termios before = terminal_mode(g);
        ASSERT_TRUE(settle(g));
        {
            stop_flood flood(g.pid, 20000, 20);
            send(g, std::string(15, '\r'));
            read_until(g, start_prompt, &flood);
            flood.end();
        }
        keep_running(g);
        ASSERT_TRUE(settle(g));
        ASSERT_FALSE(g.exited) << "game " << game_number << ", status " << g.status;
        {
            stop_flood flood(g.pid, 20000, 20);
            send(g, "0\r");
            const bool ended = read_until(g, "", &flood);
            flood.end();
            if (!ended) keep_running(g);
        }
        EXPECT_TRUE(exited_cleanly(wait_end(g))) << "game " << game_number;
        EXPECT_TRUE(same_mode(terminal_mode(g), before)) << "game " << game_number;
        finish(g);
    }
}

} // namespace
} // namespace numeriad::e2e
