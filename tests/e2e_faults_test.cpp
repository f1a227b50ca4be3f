// The real binary when its input or output fails: a full disk, closed or wrong descriptors, a reader that
// goes away, non-blocking descriptors; a line longer than any buffer; and at a terminal, no text held back
// at a wait.
#include "tests/e2e.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace numeriad::e2e {
namespace {

const std::string quick_quit = std::string(15, '\n') + "0\n";

std::string restarts(int n)
{
    std::string input;
    for (int i = 0; i < n; ++i) input += lost_game();
    return input + quick_quit;
}

int open_or_die(const char* path, int flags)
{
    const int fd = ::open(path, flags | O_CLOEXEC);
    if (fd < 0) std::abort();
    return fd;
}

void set_nonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

std::string describe(int status)
{
    if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// What a game whose standard output is the file at out_path leaves: its status, its stderr and the file.
struct outcome {
    std::string status; // as describe() puts it
    std::string err;
    std::string out;
};

// Plays the input from a file, with the output on the descriptor made by open_out (it may return -1 for a
// closed output), and the file at out_path read afterwards when there is one.
outcome play(const std::string& input, const std::function<int()>& open_out, const std::string& out_path = {},
             long file_limit = -1)
{
    const int in = open_or_die(temp_file(input).c_str(), O_RDONLY);
    const std::string err_path = temp_file();
    const int err = open_or_die(err_path.c_str(), O_WRONLY);
    const int out = open_out();
    const int status = wait_status(spawn(in, out, err, file_limit));
    ::close(in);
    ::close(err);
    if (out >= 0) ::close(out);
    return {describe(status), file_text(err_path), out_path.empty() ? std::string() : file_text(out_path)};
}

TEST(EndToEndFaults, OutputFaultsAreReportedWithWhatWasWrittenBeforeThem)
{
    const std::string whole = prologue_and_prompt();
    ASSERT_GT(whole.size(), 500u);
    const std::string no_space = "numeriad: cannot write the output: No space left on device\n";
    const std::string bad_descriptor = "numeriad: cannot write the output: Bad file descriptor\n";
    struct fault {
        const char* name;
        int flags;       // how the output file is opened (-1: no file, the output is closed)
        const char* device; // a device to write to instead of a file
        long file_limit;
        const char* status;
        std::string err;
        std::string out; // what the output file holds afterwards
    };
    const fault faults[] = {
        {"a regular file", O_WRONLY, nullptr, -1, "exit 0", "", whole},
        {"/dev/null", O_WRONLY, "/dev/null", -1, "exit 0", "", ""},
        {"/dev/full", O_WRONLY, "/dev/full", -1, "exit 1", no_space, ""},
        {"a closed output", -1, nullptr, -1, "exit 1", bad_descriptor, ""},
        {"a read-only descriptor", O_RDONLY, nullptr, -1, "exit 1", bad_descriptor, ""},
        // The file may grow to 500 bytes: the write that crosses it is cut there, and the next one fails.
        {"a file that cannot grow past 500 bytes", O_WRONLY, nullptr, 500, "exit 1",
         "numeriad: cannot write the output: File too large\n", whole.substr(0, 500)},
    };
    for (const fault& f : faults) {
        const std::string path = f.device == nullptr && f.flags >= 0 ? temp_file() : std::string();
        const auto open_out = [&] {
            if (f.flags < 0) return -1;
            return open_or_die(f.device != nullptr ? f.device : path.c_str(), f.flags);
        };
        const outcome o = play(quick_quit, open_out, path, f.file_limit);
        EXPECT_EQ(o.status, f.status) << f.name;
        EXPECT_EQ(o.err, f.err) << f.name;
        EXPECT_EQ(o.out, f.out) << f.name;
    }
}

TEST(EndToEndFaults, InputFaultsAreReportedAndTheEndOfInputIsNot)
{
    struct fault {
        const char* name;
        const char* path; // what the input is (nullptr: it is closed)
        int flags;
        const char* status;
        std::string err;
        std::string out;
    };
    const fault faults[] = {
        {"/dev/null", "/dev/null", O_RDONLY, "exit 0", "", opening(0) + "\n"},
        {"a directory", "/", O_RDONLY | O_DIRECTORY, "exit 1", "numeriad: cannot read the input: Is a directory\n",
         opening(0)},
        {"a closed input", nullptr, 0, "exit 1", "numeriad: cannot read the input: Bad file descriptor\n", opening(0)},
        {"a write-only descriptor", "/dev/null", O_WRONLY, "exit 1",
         "numeriad: cannot read the input: Bad file descriptor\n", opening(0)},
    };
    for (const fault& f : faults) {
        const int in = f.path == nullptr ? -1 : open_or_die(f.path, f.flags);
        const std::string out_path = temp_file();
        const std::string err_path = temp_file();
        const int out = open_or_die(out_path.c_str(), O_WRONLY);
        const int err = open_or_die(err_path.c_str(), O_WRONLY);
        const int status = wait_status(spawn(in, out, err));
        if (in >= 0) ::close(in);
        ::close(out);
        ::close(err);
        EXPECT_EQ(describe(status), f.status) << f.name;
        EXPECT_EQ(file_text(err_path), f.err) << f.name;
        EXPECT_EQ(file_text(out_path), f.out) << f.name;
    }
}

// Reads the pipe until its end, taking at most `chunk` bytes at a time with a pause after each.
std::string read_slowly(int fd, std::size_t chunk, int pause_us)
{
    std::string all;
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, chunk < sizeof buf ? chunk : sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return all;
        all.append(buf, static_cast<std::size_t>(got));
        ::usleep(static_cast<useconds_t>(pause_us));
    }
}

TEST(EndToEndFaults, AReaderThatGoesAwayMidGameEndsItQuietly)
{
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    const std::string err_path = temp_file();
    const int in = open_or_die(temp_file(restarts(300)).c_str(), O_RDONLY);
    const int err = open_or_die(err_path.c_str(), O_WRONLY);
    const pid_t pid = spawn(in, out[1], err);
    ::close(out[1]);
    // A few kilobytes of some 300 KB: the game is still writing, far past what the pipe holds, when it closes.
    std::string got;
    char buf[4096];
    while (got.size() < 10000) {
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        ASSERT_GT(n, 0);
        got.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    const int status = wait_status(pid);
    ::close(in);
    ::close(err);
    EXPECT_EQ(describe(status), "exit 0");
    EXPECT_EQ(file_text(err_path), "");
    EXPECT_TRUE(got.starts_with(opening(0))) << got.substr(0, 200);
}

TEST(EndToEndFaults, ANonBlockingOutputWithASlowReaderGetsEverything)
{
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    set_nonblocking(out[1]);
    const std::string err_path = temp_file();
    const int in = open_or_die(temp_file(restarts(300)).c_str(), O_RDONLY);
    const int err = open_or_die(err_path.c_str(), O_WRONLY);
    const pid_t pid = spawn(in, out[1], err);
    ::close(out[1]);
    const std::string got = read_slowly(out[0], 4096, 200);
    ::close(out[0]);
    const int status = wait_status(pid);
    ::close(in);
    ::close(err);
    EXPECT_EQ(describe(status), "exit 0");
    EXPECT_EQ(file_text(err_path), "");
    EXPECT_EQ(count(got, "PLEASE PRESS ENTER KEY....\n"), 301u);
    EXPECT_EQ(count(got, "당신은 트랭귤러에게 당했다!\n"), 300u);
    EXPECT_TRUE(got.ends_with(prologue_and_prompt()));
}

TEST(EndToEndFaults, ANonBlockingInputThatArrivesSlowlyIsWaitedFor)
{
    int in[2];
    ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
    set_nonblocking(in[0]);
    const std::string out_path = temp_file();
    const std::string err_path = temp_file();
    const int out = open_or_die(out_path.c_str(), O_WRONLY);
    const int err = open_or_die(err_path.c_str(), O_WRONLY);
    const pid_t pid = spawn(in[0], out, err);
    ::close(in[0]);
    ::signal(SIGPIPE, SIG_IGN);
    // A game at a time, with the game left waiting for each.
    for (int i = 0; i < 20; ++i) {
        ::usleep(2000);
        const std::string one = lost_game();
        ASSERT_EQ(::write(in[1], one.data(), one.size()), static_cast<ssize_t>(one.size()));
    }
    ASSERT_EQ(::write(in[1], quick_quit.data(), quick_quit.size()), static_cast<ssize_t>(quick_quit.size()));
    ::close(in[1]);
    const int status = wait_status(pid);
    ::close(out);
    ::close(err);
    const std::string got = file_text(out_path);
    EXPECT_EQ(describe(status), "exit 0");
    EXPECT_EQ(file_text(err_path), "");
    EXPECT_EQ(count(got, "PLEASE PRESS ENTER KEY....\n"), 21u);
    EXPECT_EQ(count(got, "당신은 트랭귤러에게 당했다!\n"), 20u);
    EXPECT_TRUE(got.ends_with(prologue_and_prompt()));
}

TEST(EndToEndFaults, ALineLongerThanAnyBufferIsReadInPieces)
{
    // Spaces and zeros across many ask buffers and stream refills: one answer, 0, and the game ends.
    const run r = run_pipe(std::string(15, '\n') + std::string(70000, ' ') + std::string(70000, '0') + "\n");
    EXPECT_EQ(r.out, prologue_and_prompt());
    EXPECT_EQ(describe(r.status), "exit 0");
}

TEST(EndToEndFaults, OnATerminalEveryWaitShowsAllTheTextBeforeIt)
{
    // Over a terminal no text is held back at a wait: the screen at each settled wait is exactly the
    // text up to it, through the prologue's fifteen pauses and the start prompt.
    game g = launch_terminal();
    std::string expected;
    for (int i = 0; i < 15; ++i) {
        expected += opening(i);
        ASSERT_TRUE(settle(g));
        ASSERT_FALSE(g.exited) << g.out;
        ASSERT_EQ(g.out, expected) << "at pause " << i;
        send(g, "\r");
    }
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(g.out, prologue_and_prompt());
    finish(g);
}

TEST(EndToEndFaults, AReadOnlyTerminalsEchoNeverStandsInForAClosedOutput)
{
    // Standard input a terminal opened read-only, so the game opens the terminal again to echo keys on.
    // That descriptor never takes the number of a closed standard output (or error): the story is not
    // sent to the terminal through it, and the closed output is a write failure like any other. With
    // the output open, the story goes there alone.
    struct descriptors {
        const char* name;
        bool out_open;
        bool err_open;
        const char* status;
        std::string err;
        std::string out; // what the output file begins with
    };
    const descriptors cases[] = {
        {"standard output a file", true, true, "exit 0", "", opening(0)},
        {"standard output closed", false, true, "exit 1", "numeriad: cannot write the output: Bad file descriptor\n",
         ""},
        {"standard output and error closed", false, false, "exit 1", "", ""},
    };
    for (const descriptors& c : cases) {
        int master = -1;
        int slave = -1;
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        ::fcntl(master, F_SETFD, FD_CLOEXEC); // the game must not hold it open: closing it hangs up
        const int in = open_or_die(::ttyname(slave), O_RDONLY | O_NOCTTY);
        ::close(slave);
        const std::string out_path = temp_file();
        const std::string err_path = temp_file();
        const int out = c.out_open ? open_or_die(out_path.c_str(), O_WRONLY) : -1;
        const int err = c.err_open ? open_or_die(err_path.c_str(), O_WRONLY) : -1;
        const pid_t pid = spawn(in, out, err);
        ::close(in);
        // The terminal hangs up once the game has ended, or waits at its first pause with the story in
        // its file or on the terminal, where it does not belong (or at last after ten seconds).
        std::string shown;
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 1000 && !ended; ++i) {
            pollfd p{master, POLLIN, 0};
            char buf[4096];
            if (::poll(&p, 1, 10) > 0) {
                const ssize_t got = ::read(master, buf, sizeof buf);
                for (ssize_t k = 0; k < got; ++k)
                    if (buf[k] != '\r') shown += buf[k];
            }
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            if (file_text(out_path) == opening(0) || shown.find(opening(0)) != std::string::npos) break;
        }
        ::close(master);
        if (!ended) status = wait_status(pid);
        if (out >= 0) ::close(out);
        if (err >= 0) ::close(err);
        EXPECT_EQ(describe(status), c.status) << c.name;
        EXPECT_EQ(file_text(err_path), c.err) << c.name;
        EXPECT_TRUE(file_text(out_path).starts_with(c.out)) << c.name << ": " << file_text(out_path);
        EXPECT_EQ(shown, "") << c.name;
    }
}

} // namespace
} // namespace numeriad::e2e
