// The real binary over a pipe and over a pseudo-terminal: the prologue, the start prompt, keys, end of
// input, a closed output and signals.
#include "tests/e2e.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace numeriad::e2e {
namespace {

// Answers the next pause of a game on a terminal with one key. Key mode holds at asks too, so a pause is
// told by its screen: these tests meet no ask but the start prompt.
void press(game& g, std::string_view key)
{
    ASSERT_TRUE(settle(g));
    ASSERT_FALSE(g.exited) << g.out;
    ASSERT_TRUE(in_key_mode(g)) << g.out;
    ASSERT_FALSE(g.out.ends_with(start_prompt)) << "the game is not at a pause:\n" << g.out;
    send(g, key);
}

TEST(EndToEndPipe, QuitAtTheStartPrompt)
{
    const run r = run_pipe(std::string(15, '\n') + "0\n");
    EXPECT_EQ(r.out, prologue_and_prompt());
    EXPECT_TRUE(exited_cleanly(r.status));
}

TEST(EndToEndPipe, EndOfInputInThePrologueWritesOneLineBreak)
{
    const run r = run_pipe("\n\n\n");
    EXPECT_EQ(r.out, "PLEASE PRESS ENTER KEY....\n\n에필로그\n\n아주 오래된 고대 도시, 미스매스...\n\n"
                     "그 도시는 유클리타고라스가 창조 한 후 수학에 능통한 사람들이 살고 있었는데...\n\n\n");
    EXPECT_TRUE(exited_cleanly(r.status));
}

TEST(EndToEndPipe, EndOfInputAtTheStartPrompt)
{
    const run r = run_pipe(std::string(15, '\n') + "  \n");
    EXPECT_EQ(r.out, prologue_and_prompt() + "\n");
    EXPECT_TRUE(exited_cleanly(r.status));
}

TEST(EndToEndPipe, KeysAreUtf8CharactersAndEchoed)
{
    // Fifteen keys: a Hangul syllable, ASCII, a tab and control bytes; only the printable ones echo.
    const run r = run_pipe("가a\t\x01" + std::string(11, 'z') + "0\n");
    const char* echoes[15] = {"가", "a", "", "", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z", "z"};
    std::string expected;
    for (int i = 0; i < 15; ++i) expected += opening(i) + echoes[i];
    expected += start_prompt;
    EXPECT_EQ(r.out, expected);
    EXPECT_TRUE(exited_cleanly(r.status));
}

TEST(EndToEndPipe, AClosedOutputEndsTheGameQuietly)
{
    game g = launch_pipe();
    ::close(g.from_game);
    g.from_game = ::dup(g.to_game); // keep finish() from closing a stale descriptor
    send(g, "\n\n\n\n");
    ::close(g.to_game);
    g.to_game = -1;
    int status = 0;
    ASSERT_EQ(::waitpid(g.pid, &status, 0), g.pid);
    ::close(g.from_game);
    EXPECT_TRUE(exited_cleanly(status)) << "status " << status;
}

TEST(EndToEndTerminal, QuitAtTheStartPrompt)
{
    game g = launch_terminal();
    for (int i = 0; i < 15; ++i) press(g, "\r");
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(g.out, prologue_and_prompt());
    EXPECT_TRUE(in_key_mode(g));
    send(g, "0\r");
    EXPECT_TRUE(exited_cleanly(wait_end(g)));
    finish(g);
    // The game's line editor echoes the typed line.
    EXPECT_EQ(g.out, prologue_and_prompt() + "0\n");
}

TEST(EndToEndTerminal, KeysAreEchoedAndAnArrowIsOneKey)
{
    game g = launch_terminal();
    press(g, "a");
    press(g, "가");
    press(g, "\x1b[A"); // one key: the game moves on by exactly one line
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(g.out, "PLEASE PRESS ENTER KEY....\n\na에필로그\n\n가아주 오래된 고대 도시, 미스매스...\n\n"
                     "그 도시는 유클리타고라스가 창조 한 후 수학에 능통한 사람들이 살고 있었는데...\n\n");
    press(g, "\x1bOP"); // F1
    press(g, "\x1b[15~"); // F5
    ASSERT_TRUE(settle(g));
    EXPECT_NE(g.out.find("자신들의 도시로 만들었지만\n\n"), std::string::npos) << g.out;
    EXPECT_EQ(g.out.find("유클리타고라스가 쳐"), std::string::npos) << g.out;
    finish(g);
}

TEST(EndToEndTerminal, CtrlDAtTheStartPromptEndsTheGame)
{
    game g = launch_terminal();
    for (int i = 0; i < 15; ++i) press(g, "\r");
    ASSERT_TRUE(settle(g));
    send(g, "\x04");
    const int status = wait_end(g);
    finish(g);
    EXPECT_TRUE(exited_cleanly(status));
    EXPECT_EQ(g.out, prologue_and_prompt() + "\n");
}

TEST(EndToEndTerminal, ASignalAtAPauseLeavesTheTerminalAsItWas)
{
    // (SIGHUP is the quiet end of the game, status 0: see AHungUpTerminalIsTheQuietEndOfTheGame.)
    for (const int sig : {SIGINT, SIGTERM}) {
        game g = launch_terminal();
        const termios before = g.found;
        press(g, "\r");
        ASSERT_TRUE(settle(g));
        ASSERT_TRUE(in_key_mode(g));
        ::kill(g.pid, sig);
        const int status = wait_end(g);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig << ", status " << status;
        const termios after = terminal_mode(g);
        EXPECT_EQ(after.c_lflag, before.c_lflag) << "signal " << sig;
        EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]) << "signal " << sig;
        finish(g);
    }
}

} // namespace
} // namespace numeriad::e2e
