// The real binary on a pseudo-terminal in Linux's default modes (no IUTF8): the keyboard held, answers
// edited by the game, keys for pauses dropped, whole keys, and the terminal given back however it ends.
#include "tests/e2e.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utmp.h>
#include <vector>

namespace numeriad::e2e {
namespace {

bool exited_cleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// The game at the start prompt, the prologue's fifteen pauses answered with Enter in one go; found is
// the terminal's mode before the game took the keyboard.
game at_start_prompt(termios* found = nullptr)
{
    game g = launch_terminal();
    if (found) *found = g.found;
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

// The rest of this file: the terminal's mode and the signals, with launchers of their own.

// A running game's descriptors and arguments for launch_custom.
struct launch_options {
    const termios* mode = nullptr;
    std::vector<std::string> args;
    std::string typed_ahead;  // in the terminal's input queue before the game starts
    bool controlling = true;  // false: the terminal is not the game's controlling terminal
    int refuse_modes = -1;    // 0 or more: every mode switch answers this errno (0: success, changing nothing)
    int fail_reads = -1;      // more than 0: every read of standard input fails with this errno
    int fail_writes = -1;     // more than 0: every write to standard output fails with this errno
    std::vector<int> ignored; // left ignored, as by nohup
};

[[noreturn]] void exec_game(const std::vector<std::string>& args)
{
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    exec_numeriad(args);
}

// Makes every later switch of a terminal's mode (the ioctls behind tcsetattr) return `error` without
// doing anything: a terminal that refuses key mode, or that reports success and changes nothing.
bool refuse_mode_switches(int error)
{
    // TCSETS, TCSETSW, TCSETSF, and their termios2 forms (whose header clashes with <termios.h>).
    const unsigned int requests[] = {TCSETS, TCSETSW, TCSETSF, 0x402C542B, 0x402C542C, 0x402C542D};
    std::vector<sock_filter> f;
    f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_ioctl, 1, 0));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])));
    for (std::size_t i = 0; i < std::size(requests); ++i) {
        const auto to_refusal = static_cast<unsigned char>(std::size(requests) - i);
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, requests[i], to_refusal, 0));
    }
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned int>(error) & SECCOMP_RET_DATA)));
    const sock_fprog program{static_cast<unsigned short>(f.size()), f.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Makes every later call of `call` (read or write) on descriptor fd fail with `error`, as a terminal
// gone can answer it.
bool fail_calls(unsigned int call, unsigned int fd, int error)
{
    std::vector<sock_filter> f;
    f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 1, 0));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    f.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])));
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, fd, 1, 0));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned int>(error) & SECCOMP_RET_DATA)));
    const sock_fprog program{static_cast<unsigned short>(f.size()), f.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Types keys into a terminal no one reads yet, and waits until its line discipline has taken them. A
// write to the master side only queues the bytes; a kernel worker hands them on a moment later, and
// only then are they in the queue a reader (or a flush) sees, and echoed. Without the wait a game that
// writes at once can have its output come before that echo. Printable keys, echoed as they are.
void type_ahead(int master, int slave, std::string_view keys)
{
    if (::write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
    termios mode{};
    if (::tcgetattr(slave, &mode) != 0) std::abort();
    if ((mode.c_lflag & ECHO) == 0) return; // nothing shows when they are taken, and no test types so
    std::string echoed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (echoed.size() < keys.size() && std::chrono::steady_clock::now() < deadline) {
        pollfd p{master, POLLIN, 0};
        char buf[256];
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t got = ::read(master, buf, sizeof buf);
        if (got <= 0) break;
        echoed.append(buf, static_cast<std::size_t>(got));
    }
    if (echoed != keys) std::abort();
}

// Starts the game on a new pseudo-terminal in Linux's default modes (or the given one), 120 by 40, with
// the keys typed ahead already taken by the terminal (and echoed, out of the game's output).
game launch_custom(const launch_options& o)
{
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 120;
    if (::openpty(&master, &slave, nullptr, o.mode, &size) != 0) std::abort();
    if (!o.typed_ahead.empty()) type_ahead(master, slave, o.typed_ahead);
    game g;
    ::tcgetattr(slave, &g.found);
    g.pid = ::fork();
    if (g.pid == 0) {
        ::close(master);
        if (o.controlling) {
            if (::login_tty(slave) != 0) ::_exit(126);
        } else {
            ::setsid(); // a session of its own, with no controlling terminal: the terminal is just a file
            for (int fd = 0; fd < 3; ++fd) ::dup2(slave, fd);
            if (slave > 2) ::close(slave);
        }
        for (const int sig : o.ignored) ::signal(sig, SIG_IGN);
        if (o.refuse_modes >= 0 && !refuse_mode_switches(o.refuse_modes)) ::_exit(125);
        if (o.fail_reads > 0 && !fail_calls(__NR_read, STDIN_FILENO, o.fail_reads)) ::_exit(125);
        if (o.fail_writes > 0 && !fail_calls(__NR_write, STDOUT_FILENO, o.fail_writes)) ::_exit(125);
        exec_game(o.args);
    }
    g.to_game = master;
    g.from_game = master;
    g.terminal = slave;
    return g;
}

// Hangs the terminal up on the game: its other side closes (the test keeps only the game's side open).
void hang_up(game& g)
{
    ::close(g.to_game);
    g.to_game = -1;
    g.from_game = -1;
}

// Reads the terminal's output as it comes, carriage returns and all, until the game waits for a key
// with everything read; false when it does not within 10 seconds.
bool settle_raw(game& g, std::string& raw)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto quiet_since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{g.from_game, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
            char buf[4096];
            const ssize_t got = ::read(g.from_game, buf, sizeof buf);
            if (got <= 0) return false;
            raw.append(buf, static_cast<std::size_t>(got));
            quiet_since = std::chrono::steady_clock::now();
            continue;
        }
        // As in unread_input: a poll of the game's side hands on the keys still on their way to it.
        pollfd own{g.terminal, POLLIN, 0};
        ::poll(&own, 1, 0);
        int unread = 0;
        ::ioctl(g.terminal, FIONREAD, &unread);
        if (unread == 0 && std::chrono::steady_clock::now() - quiet_since > std::chrono::milliseconds(300) &&
            blocked_in_read(g.pid))
            return true;
    }
    return false;
}

// Where the window of a terminal emulator is given a new size, partway through the bytes it draws.
struct window_resize {
    std::size_t at;     // once this many bytes are drawn
    unsigned short columns;
    unsigned short rows = 40;
};

// The screen a terminal emulator of 120 columns by 40 rows draws from these bytes (tests/screen.py,
// over Debian's python3-pyte), its window resized where told: each row written, then "cursor ROW COLUMN".
std::string screen_of(std::string_view bytes, const std::vector<window_resize>& resizes = {})
{
    const std::string script = NUMERIAD_SCREEN;
    const std::string input = temp_file(bytes);
    std::string command = "/usr/bin/python3 '" + script + "' 120 40";
    for (const window_resize& r : resizes)
        command += " " + std::to_string(r.at) + " " + std::to_string(r.columns) + " " + std::to_string(r.rows);
    command += " < '" + input + "' 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return "popen failed";
    std::string out;
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, got);
    const int status = ::pclose(p);
    if (status != 0) return "tests/screen.py failed (is python3-pyte installed?): " + out;
    return out;
}

// The game under a small job-control shell, as at an interactive prompt: the shell leads the terminal's
// session and starts the game as a job of its own in the foreground, so the game's process group is not
// orphaned and a stop by SIGTSTP stops it. The shell reports what becomes of the game, and is told what
// to do with it.
struct job {
    game g; // g.pid is the game's; the shell, not the test, is its parent
    pid_t shell = -1;
    int control = -1; // to the shell: 'f' fg, 'b' bg, 's' the shell takes the terminal back
    int report = -1;  // from the shell: "T<signal>" stopped, "C" continued, "X<wait status>" ended
    std::string reports;
    bool ended = false; // the shell has reported the end, with this wait status
    int status = -1;
    termios found{}; // the terminal's mode before the game started
};

[[noreturn]] void run_shell(int slave, int control, int report, bool leak_check)
{
    if (::login_tty(slave) != 0) ::_exit(126);
    ::signal(SIGTTOU, SIG_IGN);
    const pid_t game_pid = ::fork();
    if (game_pid == 0) {
        ::close(control);
        ::close(report);
        ::setpgid(0, 0);
        ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
        ::signal(SIGTTOU, SIG_DFL);
        if (!leak_check) {
            const char* options = std::getenv("ASAN_OPTIONS");
            const std::string more = std::string(options ? options : "") + (options ? ":" : "") + "detect_leaks=0";
            ::setenv("ASAN_OPTIONS", more.c_str(), 1);
        }
        exec_game({});
    }
    ::setpgid(game_pid, game_pid);
    const auto say = [report](const std::string& line) {
        const std::string text = line + "\n";
        if (::write(report, text.data(), text.size()) < 0) ::_exit(1);
    };
    say("P" + std::to_string(game_pid));
    // The game is reaped only when the test closes the control pipe, so its process id is never
    // another's while the test may still signal it.
    bool ended = false;
    for (;;) {
        pollfd p{control, POLLIN, 0};
        if (::poll(&p, 1, 5) > 0) {
            char command = 0;
            if (::read(control, &command, 1) != 1) {
                int status = 0;
                ::waitpid(game_pid, &status, 0);
                ::_exit(0);
            }
            if (command == 'f') ::tcsetpgrp(STDIN_FILENO, game_pid);
            if (command == 's') ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
            if (command == 'f' || command == 'b') ::kill(-game_pid, SIGCONT);
        }
        if (ended) continue;
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(game_pid), &info, WSTOPPED | WCONTINUED | WNOHANG) == 0 &&
            info.si_pid == game_pid)
            say(info.si_code == CLD_CONTINUED ? std::string("C") : "T" + std::to_string(info.si_status));
        int status = 0;
        info = {};
        if (::waitid(P_PID, static_cast<id_t>(game_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
            info.si_pid != game_pid)
            continue;
        status = info.si_code == CLD_EXITED ? (info.si_status & 0xFF) << 8 : info.si_status & 0x7F;
        say("X" + std::to_string(status));
        ended = true;
    }
}

// Waits for the shell's report that starts with `want`, skipping the others, reading the game's output
// all the while; false when it does not come in time.
bool await(job& j, std::string_view want, std::string* taken = nullptr, int timeout_ms = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        for (std::size_t end; (end = j.reports.find('\n')) != std::string::npos;) {
            const std::string line = j.reports.substr(0, end);
            j.reports.erase(0, end + 1);
            if (line.starts_with("X")) {
                j.ended = true;
                j.status = std::stoi(line.substr(1));
            }
            if (!line.starts_with(want)) continue;
            if (taken) *taken = line;
            return true;
        }
        pollfd p[2] = {{j.report, POLLIN, 0}, {j.g.from_game, POLLIN, 0}};
        if (::poll(p, j.g.from_game >= 0 ? 2 : 1, 20) <= 0) continue;
        char buf[4096];
        if (p[0].revents != 0) {
            const ssize_t got = ::read(j.report, buf, sizeof buf);
            if (got <= 0) return false;
            j.reports.append(buf, static_cast<std::size_t>(got));
        }
        if (j.g.from_game >= 0 && (p[1].revents & POLLIN) != 0) {
            const ssize_t got = ::read(j.g.from_game, buf, sizeof buf);
            for (ssize_t i = 0; i < got; ++i)
                if (buf[i] != '\r') j.g.out += buf[i];
        }
    }
    return false;
}

// leak_check false: a sanitizer build's game skips its leak check at exit, for a flood of stops and
// resumes: the check stops the process by ptrace, a SIGCONT of the flood undoes that stop, and the
// checker then waits for it forever.
job launch_job(bool leak_check = true)
{
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 120;
    int control[2];
    int report[2];
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0 || ::pipe(control) != 0 || ::pipe(report) != 0)
        std::abort();
    job j;
    ::tcgetattr(slave, &j.found);
    j.shell = ::fork();
    if (j.shell == 0) {
        ::close(master);
        ::close(control[1]);
        ::close(report[0]);
        run_shell(slave, control[0], report[1], leak_check);
    }
    ::close(control[0]);
    ::close(report[1]);
    j.control = control[1];
    j.report = report[0];
    j.g.to_game = master;
    j.g.from_game = master;
    j.g.terminal = slave;
    std::string pid;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && j.reports.find('\n') == std::string::npos) {
        char buf[64];
        const ssize_t got = ::read(j.report, buf, sizeof buf);
        if (got <= 0) break;
        j.reports.append(buf, static_cast<std::size_t>(got));
    }
    const std::size_t end = j.reports.find('\n');
    if (!j.reports.starts_with("P") || end == std::string::npos) std::abort();
    j.g.pid = static_cast<pid_t>(std::stol(j.reports.substr(1, end - 1)));
    j.reports.erase(0, end + 1);
    return j;
}

void tell(job& j, char command)
{
    if (::write(j.control, &command, 1) != 1) std::abort();
}

// Waits for the game to end; its wait status, or -1 when it did not end in time (it is killed then).
int job_end(job& j)
{
    if (j.ended || await(j, "X")) return j.status;
    ::kill(j.g.pid, SIGKILL);
    ::kill(j.g.pid, SIGCONT);
    await(j, "X");
    return -1;
}

// Ends the game if it is still running (the terminal hangs up on it) and the shell; closes everything.
void job_finish(job& j)
{
    if (j.shell < 0) return;
    if (!j.ended) {
        ::kill(j.g.pid, SIGKILL);
        ::kill(j.g.pid, SIGCONT);
    }
    ::close(j.control);
    ::close(j.report);
    int status = 0;
    ::waitpid(j.shell, &status, 0);
    if (j.g.to_game >= 0) ::close(j.g.to_game);
    ::close(j.g.terminal);
    j.shell = -1;
}


// n keys typed at the first pause, then 0 and Enter: the fifteen pauses take a k each (any more are dropped
// when the start prompt begins to read), and the 0 ends the game there.
void keys_through_the_prologue_then_quit(game& g, std::size_t n)
{
    send(g, std::string(n, 'k'));
    ASSERT_TRUE(settle(g));
    send(g, "0\r");
    EXPECT_TRUE(exited_cleanly(wait_end(g)));
    std::string expected;
    for (int i = 0; i < 15; ++i) expected += opening(i) + "k";
    EXPECT_EQ(g.out, expected + std::string(start_prompt) + "0\n");
    finish(g);
}

TEST(EndToEndKeyboard, KeysPressedForPausesNeverReachAnAnswer)
{
    // Fifty keys held at the first pause: fifteen go to the pauses, the rest are dropped when the start
    // prompt begins to read, so the 0 typed there ends the game (with them, the line is no number and
    // the first path would start).
    game g = launch_terminal();
    ASSERT_TRUE(settle(g));
    keys_through_the_prologue_then_quit(g, 50);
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

TEST(EndToEndKeyboard, BackspaceTakesBackWhatTheScreenShows)
{
    // At the start prompt of a terminal 120 columns wide, as a terminal emulator draws it: the last row
    // and where the cursor stands on it, then Enter, which reads 0 and ends the game.
    struct screen_case {
        std::string typed;
        std::string last_row;
        std::size_t cursor_column;
    };
    const screen_case cases[] = {
        {"  \xf0\x9f\x9f\xa5\x7f" "0", "  0", 3},                        // U+1F7E5 takes two columns
        {"  \xe2\x9a\xa1\x7f" "0", "  0", 3},                             // U+26A1
        {"1\xcc\x81\x7f" "0", "0", 1},                                     // a combining mark is refused
        {std::string(119, ' ') + "가\x7f\x7f" "0", std::string(118, ' ') + "0", 119}, // wide, last column
        {std::string(121, ' ') + "\x7f\x7f\x7f" "0", std::string(118, ' ') + "0", 119}, // back up a row
    };
    for (const screen_case& c : cases) {
        const std::string name = ::testing::PrintToString(c.typed.substr(c.typed.size() > 8 ? c.typed.size() - 8 : 0));
        game g = launch_custom({});
        std::string raw;
        ASSERT_TRUE(settle_raw(g, raw)) << name;
        send(g, std::string(15, '\r'));
        ASSERT_TRUE(settle_raw(g, raw)) << name;
        send(g, c.typed);
        ASSERT_TRUE(settle_raw(g, raw)) << name;
        const std::string screen = screen_of(raw);
        const std::size_t cursor_at = screen.rfind("cursor ");
        ASSERT_NE(cursor_at, std::string::npos) << screen;
        const std::size_t row_at = screen.rfind('\n', cursor_at - 2);
        const std::string last = screen.substr(row_at + 1, cursor_at - 1 - (row_at + 1));
        EXPECT_EQ(last, c.last_row) << name;
        const auto rows = static_cast<std::size_t>(std::count(screen.begin(), screen.begin() + static_cast<long>(cursor_at), '\n'));
        EXPECT_EQ(screen.substr(cursor_at), "cursor " + std::to_string(rows - 1) + " " + std::to_string(c.cursor_column) + "\n")
            << name;
        send(g, "\r");
        EXPECT_TRUE(exited_cleanly(wait_end(g))) << name;
        finish(g);
    }
}

TEST(EndToEndKeyboard, TheTerminalsOwnKillAndWordEraseKeysEdit)
{
    // stty kill ^K werase ^A: each line reads as 0 and ends the game. Ctrl-U and Ctrl-W still edit.
    struct edit {
        const char* typed;
        const char* echoed;
    };
    const edit edits[] = {
        {"55\x0b" "0\r", "55\b \b\b \b0\n"},                      // the kill key
        {"1 55\x01\x01" "0\r", "1 55\b \b\b \b\b \b\b \b0\n"},    // the word-erase key, twice
        {"7\x15" "0\r", "7\b \b0\n"},                              // Ctrl-U
        {"8 9\x17\x17" "0\r", "8 9\b \b\b \b\b \b0\n"},              // Ctrl-W
    };
    game probe = launch_terminal();
    termios mode = terminal_mode(probe);
    finish(probe);
    mode.c_cc[VKILL] = 0x0b;
    mode.c_cc[VWERASE] = 0x01;
    for (const edit& e : edits) {
        launch_options how;
        how.mode = &mode;
        game g = launch_custom(how);
        ASSERT_TRUE(settle(g));
        send(g, std::string(15, '\r'));
        ASSERT_TRUE(settle(g));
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
        {{"\xef\xbf\xbf"}, {""}},                             // U+FFFF, a noncharacter
        {{"\xf0\x9f\xbf\xbf"}, {""}},                         // U+1FFFF, a noncharacter of plane 1
        {{"\xf0\x9f\xbf\xbd"}, {"\xf0\x9f\xbf\xbd"}},          // U+1FFFD, unassigned: shown as it comes
        {{"\xea\x01"}, {"", ""}},                            // a lead byte alone, then Ctrl-A
        {{"\xed\n"}, {"", ""}},                              // a lead byte alone, then a line break
        {{"\x04"}, {""}},                                     // Ctrl-D is a key like any other here
    };
    // The prologue has fifteen pauses: a game of its own for each run of cases that fits in them.
    game g;
    int pause = 14;
    std::string expected;
    for (const key_case& c : cases) {
        if (pause + static_cast<int>(c.echoes.size()) > 14) {
            if (g.pid > 0) finish(g);
            g = launch_terminal();
            ASSERT_TRUE(settle(g));
            pause = 0;
            expected = opening(0);
            ASSERT_EQ(g.out, expected);
        }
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
    // A read that returns nothing is no end of input: the game sets its own VMIN 1 and VTIME 0 (a read
    // waits for one byte, for as long as it takes), for pauses and asks alike.
    game probe = launch_terminal();
    termios found = terminal_mode(probe);
    finish(probe);
    found.c_lflag &= static_cast<tcflag_t>(~ICANON);
    found.c_cc[VMIN] = 0;
    found.c_cc[VTIME] = 3;
    game g = launch_terminal(&found);
    ASSERT_TRUE(settle(g));
    const termios keyed = terminal_mode(g);
    EXPECT_EQ(keyed.c_cc[VMIN], 1);
    EXPECT_EQ(keyed.c_cc[VTIME], 0);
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
        const termios before = g.found;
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
    // (SIGHUP ends the game quietly: see AHungUpTerminalIsTheQuietEndOfTheGame.)
    const int signals[] = {SIGINT,  SIGTERM, SIGQUIT, SIGUSR1, SIGUSR2,   SIGALRM, SIGABRT, SIGSEGV, SIGBUS,
                           SIGFPE,  SIGILL,  SIGTRAP, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,  SIGRTMIN};
    for (const bool at_ask : {false, true}) {
        for (const int sig : signals) {
            const std::string where =
                std::string(at_ask ? "at an ask" : "at a pause") + ", signal " + std::to_string(sig);
            // qemu-user takes a fault's signal sent by kill() at times for a fault of its own, and dies of
            // SIGSEGV before the game's handler runs: those four are played where the game runs natively.
            if (emulated && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL)) {
                std::printf("skipped under emulation: %s (qemu-user may take it for a fault of its own)\n",
                            where.c_str());
                continue;
            }
            game g = launch_terminal();
            const termios before = g.found;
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
    const termios before = g.found;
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

TEST(EndToEndKeyboard, AFloodOfStopsNeitherNestsNorLosesTheMode)
{
    if (emulated && processor == "riscv64")
        GTEST_SKIP() << "under qemu-riscv64 (7.2) a flood of stops leaves the terminal in key mode at the end, "
                        "natively and under the other emulators it never does: played where the game runs natively";
    // Under a shell, so that each SIGTSTP stops the game.
    job j = launch_job(false);
    game& g = j.g;
    const termios before = j.found;
    ASSERT_TRUE(settle(g));
    stop_flood flood(g.pid, 20000, 0);
    read_until(g, "", &flood);
    flood.end();
    keep_running(g);
    ASSERT_TRUE(settle(g));
    EXPECT_TRUE(in_key_mode(g));
    send(g, "a");
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(g.out, opening(0) + "a" + opening(1));
    ::kill(g.pid, SIGTERM);
    const int status = job_end(j);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(same_mode(terminal_mode(g), before));
    job_finish(j);
}

TEST(EndToEndKeyboard, StopsRacingModeSwitchesNeverLeaveKeyMode)
{
    if (emulated && processor == "riscv64")
        GTEST_SKIP() << "under qemu-riscv64 (7.2) a flood of stops leaves the terminal in key mode at the end, "
                        "natively and under the other emulators it never does: played where the game runs natively";
    // Stops and resumes land all through the prologue's pauses and the end of the game, under a shell:
    // the mode found at start must be the one left, wherever a stop lands.
    for (int game_number = 0; game_number < 60; ++game_number) {
        job j = launch_job(false);
        game& g = j.g;
        const termios before = j.found;
        ASSERT_TRUE(settle(g));
        {
            stop_flood flood(g.pid, 20000, 20);
            send(g, std::string(15, '\r'));
            read_until(g, start_prompt, &flood);
            flood.end();
        }
        keep_running(g);
        ASSERT_TRUE(settle(g)) << "game " << game_number;
        {
            stop_flood flood(g.pid, 20000, 20);
            send(g, "0\r");
            while (!flood.done && !await(j, "X", nullptr, 5)) {
            }
            flood.end();
            if (!j.ended) keep_running(g);
        }
        const int status = job_end(j);
        EXPECT_TRUE(exited_cleanly(status)) << "game " << game_number << ", status " << status;
        EXPECT_TRUE(same_mode(terminal_mode(g), before)) << "game " << game_number;
        job_finish(j);
    }
}

bool exited_with(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

const std::string redraw = "\n예...1 아니요...0\n0";

TEST(EndToEndKeyboard, CtrlZStopsBySigtstpAndTheResumeTakesTheModeFoundThen)
{
    // Under a shell: the shell sees SIGTSTP, takes the terminal back, the player changes its mode
    // (as with stty) while the game is stopped, and fg resumes it: the question is shown again with the
    // typed digit, and the mode given back at the end is the one found at the resume.
    job j = launch_job();
    const termios before = j.found;
    ASSERT_TRUE(settle(j.g));
    send(j.g, std::string(15, '\r'));
    ASSERT_TRUE(settle(j.g));
    ASSERT_EQ(j.g.out, prologue_and_prompt());
    send(j.g, "0");
    ASSERT_TRUE(settle(j.g));
    send(j.g, "\x1a");
    std::string stop;
    ASSERT_TRUE(await(j, "T", &stop));
    EXPECT_EQ(stop, "T" + std::to_string(SIGTSTP)) << "the shell sees the stop signal";
    tell(j, 's');
    EXPECT_TRUE(same_mode(terminal_mode(j.g), before)) << "the terminal is given back while the game is stopped";
    termios changed = before;
    changed.c_cc[VERASE] = 0x08;
    changed.c_iflag |= IUTF8;
    ASSERT_EQ(::tcsetattr(j.g.terminal, TCSANOW, &changed), 0);
    tell(j, 'f');
    ASSERT_TRUE(await(j, "C"));
    ASSERT_TRUE(settle(j.g));
    EXPECT_TRUE(in_key_mode(j.g));
    EXPECT_EQ(j.g.out, prologue_and_prompt() + "0" + redraw);
    send(j.g, "\r");
    EXPECT_TRUE(exited_with(job_end(j), 0));
    EXPECT_EQ(j.g.out, prologue_and_prompt() + "0" + redraw + "\n");
    EXPECT_TRUE(same_mode(terminal_mode(j.g), changed)) << "the mode found at the resume is given back";
    job_finish(j);
}

TEST(EndToEndKeyboard, CtrlZInAGroupNoShellLooksAfterDoesNotStopTheGame)
{
    // The harness's game leads a session of its own: an orphaned process group, which the kernel does
    // not stop for SIGTSTP, as no shell would ever resume it. The game plays on, in key mode, with no
    // question shown again.
    game g = at_start_prompt();
    send(g, "0");
    ASSERT_TRUE(settle(g));
    send(g, "\x1a");
    ::usleep(200'000);
    EXPECT_NE(process_state(g), 'T');
    if (process_state(g) == 'T') ::kill(g.pid, SIGCONT);
    ASSERT_TRUE(settle(g));
    EXPECT_TRUE(in_key_mode(g));
    EXPECT_EQ(g.out, prologue_and_prompt() + "0");
    send(g, "\r");
    EXPECT_TRUE(exited_cleanly(wait_end(g)));
    EXPECT_EQ(g.out, prologue_and_prompt() + "0\n");
    finish(g);
}

TEST(EndToEndKeyboard, AResumeRedrawsOnlyAfterAStopAndInTheForeground)
{
    job j = launch_job();
    const termios before = j.found;
    ASSERT_TRUE(settle(j.g));
    send(j.g, std::string(15, '\r'));
    ASSERT_TRUE(settle(j.g));
    send(j.g, "0");
    ASSERT_TRUE(settle(j.g));
    const std::string asked = prologue_and_prompt() + "0";
    ASSERT_EQ(j.g.out, asked);

    // SIGCONT with no stop before it changes nothing.
    for (int i = 0; i < 3; ++i) ::kill(j.g.pid, SIGCONT);
    ::usleep(100'000);
    ASSERT_TRUE(settle(j.g));
    EXPECT_EQ(j.g.out, asked) << "a SIGCONT without a stop";
    EXPECT_TRUE(in_key_mode(j.g));

    // Stopped, then resumed in the background (bg) again and again: the shell keeps the terminal, so
    // the game leaves its mode alone, shows nothing and stops again at its next read (SIGTTIN).
    send(j.g, "\x1a");
    ASSERT_TRUE(await(j, "T"));
    tell(j, 's');
    for (int i = 0; i < 5; ++i) {
        tell(j, 'b');
        ASSERT_TRUE(await(j, "T" + std::to_string(SIGTTIN))) << "bg #" << i;
    }
    EXPECT_EQ(j.g.out, asked) << "resumed in the background";
    EXPECT_TRUE(same_mode(terminal_mode(j.g), before));

    // fg: the question once, and the keyboard taken.
    tell(j, 'f');
    ASSERT_TRUE(await(j, "C"));
    ASSERT_TRUE(settle(j.g));
    EXPECT_EQ(j.g.out, asked + redraw);
    EXPECT_TRUE(in_key_mode(j.g));
    send(j.g, "\r");
    EXPECT_TRUE(exited_with(job_end(j), 0));
    EXPECT_TRUE(same_mode(terminal_mode(j.g), before));
    job_finish(j);
}

TEST(EndToEndKeyboard, AHungUpTerminalIsTheQuietEndOfTheGame)
{
    // However the terminal goes away, at a pause or at an ask with digits typed, the game ends at once
    // with status 0, as when its output pipe closes: no one is left to read a message.
    struct hangup {
        const char* name;
        bool hup_ignored;
        bool controlling;
        bool by_signal; // SIGHUP sent; otherwise the terminal's other side closes
    };
    const hangup hangups[] = {
        {"the terminal closes, SIGHUP ignored (nohup)", true, true, false},
        {"a terminal that is not the controlling one closes", false, false, false},
        {"SIGHUP", false, true, true},
    };
    for (const hangup& h : hangups) {
        for (const bool at_ask : {false, true}) {
            const std::string where = std::string(h.name) + (at_ask ? ", at an ask" : ", at a pause");
            launch_options how;
            if (h.hup_ignored) how.ignored = {SIGHUP};
            how.controlling = h.controlling;
            game g = launch_custom(how);
            const termios before = g.found;
            ASSERT_TRUE(settle(g)) << where;
            if (at_ask) {
                send(g, std::string(15, '\r'));
                ASSERT_TRUE(settle(g)) << where;
                send(g, "12");
                ASSERT_TRUE(settle(g)) << where;
            }
            ASSERT_TRUE(in_key_mode(g)) << where;
            if (h.by_signal) {
                ::kill(g.pid, SIGHUP);
            } else {
                hang_up(g);
            }
            const int status = wait_end(g);
            EXPECT_TRUE(exited_with(status, 0)) << where << ", status " << status;
            if (h.by_signal) {
                EXPECT_TRUE(same_mode(terminal_mode(g), before)) << where;
                EXPECT_EQ(leftover_input(g), "") << where;
                EXPECT_EQ(g.out.find("numeriad:"), std::string::npos) << where << ": " << g.out;
            }
            finish(g);
        }
    }
}

TEST(EndToEndKeyboard, AReadThatSaysTheTerminalHasGoneIsTheQuietEnd)
{
    if (emulated) GTEST_SKIP() << "qemu-user refuses seccomp filters, by which this test makes the terminal fail";
    // EIO, or ENXIO (a terminal whose device has gone), for the key at the first pause: status 0 and no
    // message.
    for (const int error : {EIO, ENXIO}) {
        launch_options how;
        how.fail_reads = error;
        how.typed_ahead = "k";
        game g = launch_custom(how);
        const int status = wait_end(g);
        EXPECT_TRUE(exited_with(status, 0)) << "errno " << error << ", status " << status;
        EXPECT_EQ(g.out.find("numeriad:"), std::string::npos) << "errno " << error << ": " << g.out;
        EXPECT_NE(g.out.find(opening(0)), std::string::npos) << "errno " << error << ": " << g.out;
        finish(g);
    }
}

TEST(EndToEndKeyboard, AWriteThatSaysTheTerminalHasGoneIsTheQuietEnd)
{
    if (emulated) GTEST_SKIP() << "qemu-user refuses seccomp filters, by which this test makes the terminal fail";
    // EIO, or ENXIO (a terminal whose device has gone), for the game's first screen or for the answer to
    // --help, which is written without taking the terminal: status 0, no message on standard error (the
    // same terminal, still there), and the mode as found.
    for (const bool help : {false, true}) {
        for (const int error : {EIO, ENXIO}) {
            const std::string what = std::string(help ? "--help" : "the game") + ", errno " + std::to_string(error);
            launch_options how;
            if (help) how.args = {"--help"};
            how.fail_writes = error;
            game g = launch_custom(how);
            const termios before = g.found;
            const int status = wait_end(g);
            EXPECT_TRUE(exited_with(status, 0)) << what << ", status " << status;
            EXPECT_EQ(g.out, "") << what;
            EXPECT_TRUE(same_mode(terminal_mode(g), before)) << what;
            finish(g);
        }
    }
}

TEST(EndToEndKeyboard, KeyModeWritesWholeLineBreaksAndReadsAllEightBits)
{
    // A terminal found raw for output (-opost) and stripping input to seven bits (istrip, with inpck
    // and parmrk): as the player sees it, each line starts at the left edge, and a Hangul key is one
    // key, shown whole.
    game probe = launch_terminal();
    termios found = terminal_mode(probe);
    finish(probe);
    found.c_oflag &= static_cast<tcflag_t>(~OPOST);
    found.c_iflag |= ISTRIP | INPCK | PARMRK;
    launch_options how;
    how.mode = &found;
    game g = launch_custom(how);
    std::string raw;
    ASSERT_TRUE(settle_raw(g, raw));
    const termios keyed = terminal_mode(g);
    EXPECT_EQ(keyed.c_oflag & (OPOST | ONLCR), static_cast<tcflag_t>(OPOST | ONLCR));
    EXPECT_EQ(keyed.c_iflag & (ISTRIP | INPCK | PARMRK), 0u);
    send(g, "가");
    ASSERT_TRUE(settle_raw(g, raw));
    send(g, "\r");
    ASSERT_TRUE(settle_raw(g, raw));
    const std::string text = opening(0) + "가" + opening(1) + opening(2);
    std::string rows;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        rows += text.substr(at, end - at) + "\n";
    while (rows.ends_with("\n\n")) rows.pop_back();
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(screen_of(raw), rows + "cursor " + std::to_string(lines) + " 0\n");
    ::kill(g.pid, SIGTERM);
    wait_end(g);
    EXPECT_TRUE(same_mode(terminal_mode(g), found));
    finish(g);
}

TEST(EndToEndKeyboard, ATerminalThatRefusesKeyModeIsPlayedInItsLineMode)
{
    if (emulated) GTEST_SKIP() << "qemu-user refuses seccomp filters, by which this test makes the terminal fail";
    // A terminal whose mode cannot be switched, refusing (EIO) or reporting success and changing
    // nothing: the game says so once and plays in the terminal's own line mode, which echoes every
    // line once (its Enter at each pause too), never a second time by the game.
    const std::string said = "numeriad: the terminal did not take the game's key mode: playing in its line mode, "
                             "where each pause waits for Enter\n";
    for (const int error : {0, EIO}) {
        const std::string name = error == 0 ? "a switch that changes nothing" : "a switch refused";
        launch_options how;
        how.refuse_modes = error;
        game g = launch_custom(how);
        const termios before = g.found;
        ASSERT_TRUE(settle(g)) << name;
        std::string expected = said + opening(0);
        for (int i = 1; i <= 15; ++i) {
            // A pause takes the whole line, a key and its Enter too, and echoes none of it.
            const std::string line = i % 2 == 0 ? "k" : "";
            send(g, line + "\r");
            ASSERT_TRUE(settle(g)) << name;
            expected += line + "\n" + (i < 15 ? opening(i) : std::string(start_prompt));
        }
        send(g, "0\r");
        EXPECT_TRUE(exited_cleanly(wait_end(g))) << name;
        EXPECT_EQ(g.out, expected + "0\n") << name;
        EXPECT_TRUE(same_mode(terminal_mode(g), before)) << name;
        finish(g);
    }
}

TEST(EndToEndKeyboard, HelpVersionAndAMisusedOptionLeaveTheTerminalAlone)
{
    // Keys typed ahead for the shell stay in the queue, and the mode is as found.
    struct invocation_case {
        std::vector<std::string> args;
        int status;
        std::string_view shows;
    };
    const invocation_case cases[] = {
        {{"--help"}, 0, "--version  show the name and version\n"},
        {{"--version"}, 0, "numeriad " NUMERIAD_VERSION "\n"},
        {{"--bogus"}, 2, "numeriad: unknown argument '--bogus' (see numeriad --help)\n"},
    };
    for (const invocation_case& c : cases) {
        launch_options how;
        how.args = c.args;
        how.typed_ahead = "ls -l";
        game g = launch_custom(how);
        const termios before = g.found;
        EXPECT_TRUE(exited_with(wait_end(g), c.status)) << c.args[0];
        EXPECT_TRUE(g.out.ends_with(c.shows)) << c.args[0] << ": " << g.out;
        EXPECT_TRUE(same_mode(terminal_mode(g), before)) << c.args[0];
        EXPECT_EQ(leftover_input(g), "ls -l") << c.args[0];
        finish(g);
    }
}

TEST(EndToEndKeyboard, ReportsTheTerminalSendsAreNoKeys)
{
    // At the first pause: focus in and out, the markers of a paste with nothing between them, mouse
    // reports and a cursor position report, each sent on its own; the pause waits on through all of them
    // and takes the k after them.
    const std::string reports[] = {
        "\x1b[I", "\x1b[O", "\x1b[200~", "\x1b[201~", "\x1b[M !!", "\x1b[<0;3;4M", "\x9bI", "\x1b[24;80R",
    };
    game g = launch_terminal();
    ASSERT_TRUE(settle(g));
    for (const std::string& report : reports) {
        send(g, report);
        ASSERT_TRUE(settle(g));
        ASSERT_EQ(g.out, opening(0)) << "after " << ::testing::PrintToString(report);
    }
    send(g, "k");
    ASSERT_TRUE(settle(g));
    EXPECT_EQ(g.out, opening(0) + "k" + opening(1));
    finish(g);

    // At the start prompt: an X10 mouse report whose bytes are a space and digits, an SGR one and an 8-bit
    // CSI typed among the keys of an answer; the answer is the 0 typed, and it ends the game.
    for (const std::string typed : {"\x1b[M 55" "0\r", "0\x1b[<0;12;7M\r", "\x9b" "1;2H0\r", "\x9b" "M 77" "0\x9b" "A\r"}) {
        const std::string name = ::testing::PrintToString(typed);
        game h = at_start_prompt();
        send(h, typed);
        EXPECT_TRUE(exited_cleanly(wait_end(h))) << name;
        EXPECT_EQ(h.out, prologue_and_prompt() + "0\n") << name;
        finish(h);
    }
}

// libfaketime's preload library (Debian's faketime), found where the system keeps it; empty when it is not.
std::string libfaketime()
{
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib/i386-linux-gnu",
                            "/usr/lib/arm-linux-gnueabihf", "/usr/lib"}) {
        const std::string path = std::string(dir) + "/faketime/libfaketime.so.1";
        if (::access(path.c_str(), R_OK) == 0) return path;
    }
    return {};
}

TEST(EndToEndKeyboard, TheRestOfAKeyIsAwaitedWithTheClocksStandingStill)
{
    // Under libfaketime with an absolute date, every clock, the monotonic one too, stands still: the
    // wait for the rest of a key begun (Esc alone, a UTF-8 lead byte alone) still ends, and the pause
    // it answers completes.
    // The sanitizers' runtime has waits of its own on the clocks stood still here: under load it was seen
    // not to start within the test's time. The plain build plays this case.
    if (NUMERIAD_SANITIZED) GTEST_SKIP() << "the sanitizers' runtime waits on the clocks libfaketime stops";
    const std::string preload = libfaketime();
    ASSERT_NE(preload, "") << "libfaketime is not installed (Debian's faketime)";
    std::vector<std::string> environment = {"LD_PRELOAD=" + preload, "FAKETIME=2026-01-01 00:00:00"};
    // Under qemu-user the library is the emulator's, which asks the host's C library for the clocks on the
    // game's behalf; the game's own loader is not given it (it is the host's architecture).
    if (emulated) environment.emplace_back("QEMU_UNSET_ENV=LD_PRELOAD");
    struct key_case {
        const char* name;
        std::string key;
    };
    const key_case cases[] = {
        {"Esc alone", "\x1b"},
        {"a lead byte alone", "\xea"},
    };
    game g = launch_terminal(nullptr, {}, environment);
    ASSERT_TRUE(settle(g));
    std::string expected = opening(0);
    ASSERT_EQ(g.out, expected) << "the game starts under libfaketime";
    int pause = 0;
    for (const key_case& c : cases) {
        send(g, c.key);
        ASSERT_TRUE(settle(g)) << c.name;
        expected += opening(++pause);
        EXPECT_EQ(g.out, expected) << c.name;
    }
    finish(g);
}

TEST(EndToEndKeyboard, EditingKeysChangedWhileStoppedAreTheOnesHonouredAfterTheResume)
{
    // Under a shell: "1 23" typed, Ctrl-Z, then stty erase ^B werase ^A kill ^K (and -opost, ocrnl,
    // which the game's key mode puts right) while the game is stopped, and fg: the new keys edit the line
    // shown again, and the mode given back at the end is the one found at the resume.
    job j = launch_job();
    ASSERT_TRUE(settle(j.g));
    send(j.g, std::string(15, '\r'));
    ASSERT_TRUE(settle(j.g));
    ASSERT_EQ(j.g.out, prologue_and_prompt());
    send(j.g, "1 23");
    ASSERT_TRUE(settle(j.g));
    send(j.g, "\x1a");
    ASSERT_TRUE(await(j, "T"));
    tell(j, 's');
    termios changed = terminal_mode(j.g);
    changed.c_cc[VERASE] = 0x02;
    changed.c_cc[VWERASE] = 0x01;
    changed.c_cc[VKILL] = 0x0b;
    changed.c_oflag = (changed.c_oflag & static_cast<tcflag_t>(~OPOST)) | OCRNL;
    ASSERT_EQ(::tcsetattr(j.g.terminal, TCSANOW, &changed), 0);
    tell(j, 'f');
    ASSERT_TRUE(await(j, "C"));
    ASSERT_TRUE(settle(j.g));
    const std::string shown_again = prologue_and_prompt() + "1 23\n예...1 아니요...0\n1 23";
    ASSERT_EQ(j.g.out, shown_again);
    const termios keyed = terminal_mode(j.g);
    EXPECT_EQ(keyed.c_oflag & (OPOST | ONLCR | OCRNL), static_cast<tcflag_t>(OPOST | ONLCR));
    // Erase takes the 3, word-erase the 2, kill the rest; 0 then ends the game.
    send(j.g, "\x02\x01\x0b" "0\r");
    EXPECT_TRUE(exited_with(job_end(j), 0));
    EXPECT_EQ(j.g.out, shown_again + "\b \b\b \b\b \b\b \b0\n");
    EXPECT_TRUE(same_mode(terminal_mode(j.g), changed)) << "the mode found at the resume is given back";
    job_finish(j);
}

TEST(EndToEndKeyboard, ATerminalFoundWithOcrnlStillTakesBackAWrappedRow)
{
    // stty ocrnl: the terminal would turn the CR the line editor goes back to the left edge with into a
    // line feed. Key mode writes CR as CR, so Backspace across a wrapped row at the start prompt leaves
    // the screen as without it: the spaces of the first row, less the one taken, then 0; and ocrnl is
    // the user's again at the end.
    game probe = launch_terminal();
    termios found = terminal_mode(probe);
    finish(probe);
    found.c_oflag |= OCRNL;
    launch_options how;
    how.mode = &found;
    game g = launch_custom(how);
    std::string raw;
    ASSERT_TRUE(settle_raw(g, raw));
    EXPECT_EQ(terminal_mode(g).c_oflag & OCRNL, 0u);
    send(g, std::string(15, '\r'));
    ASSERT_TRUE(settle_raw(g, raw));
    send(g, std::string(121, ' ') + "\x7f\x7f\x7f" "0");
    ASSERT_TRUE(settle_raw(g, raw));
    const std::string screen = screen_of(raw);
    const std::string prompt_rows = "계속하시겠습니까..?!\n예...1 아니요...0\n";
    const std::size_t prompt_at = screen.rfind(prompt_rows);
    ASSERT_NE(prompt_at, std::string::npos) << screen;
    const auto row = std::count(screen.begin(), screen.begin() + static_cast<long>(prompt_at), '\n') + 2;
    EXPECT_EQ(screen.substr(prompt_at + prompt_rows.size()),
              std::string(118, ' ') + "0\ncursor " + std::to_string(row) + " 119\n");
    send(g, "\r");
    EXPECT_TRUE(exited_cleanly(wait_end(g)));
    EXPECT_TRUE(same_mode(terminal_mode(g), found));
    finish(g);
}

// Types the bytes as a paste: as fast as the terminal takes them, reading what the game writes meanwhile
// (into g.out, as settle would), so that neither waits on the other. False when the game has not taken
// them all within the time.
bool paste(game& g, std::string_view bytes, int timeout_ms = 30000)
{
    const int flags = ::fcntl(g.to_game, F_GETFL);
    ::fcntl(g.to_game, F_SETFL, flags | O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!bytes.empty() && std::chrono::steady_clock::now() < deadline) {
        pollfd p[2] = {{g.to_game, POLLOUT, 0}, {g.from_game, POLLIN, 0}};
        if (::poll(p, 2, 10) <= 0) continue;
        if ((p[1].revents & POLLIN) != 0) {
            char buf[65536];
            const ssize_t got = ::read(g.from_game, buf, sizeof buf);
            for (ssize_t i = 0; i < got; ++i)
                if (buf[i] != '\r') g.out += buf[i];
        }
        if ((p[0].revents & POLLOUT) != 0) {
            const ssize_t put = ::write(g.to_game, bytes.data(), std::min<std::size_t>(bytes.size(), 4096));
            if (put > 0) bytes.remove_prefix(static_cast<std::size_t>(put));
        }
        if ((p[1].revents & (POLLHUP | POLLERR)) != 0 && (p[1].revents & POLLIN) == 0) break;
    }
    ::fcntl(g.to_game, F_SETFL, flags);
    return bytes.empty();
}

// The end of a long output, to show where it went wrong.
std::string tail_of(std::string_view out)
{
    return ::testing::PrintToString(std::string(out.substr(out.size() > 80 ? out.size() - 80 : 0)));
}

TEST(EndToEndKeyboard, APasteNeverReachesAnAnswerAndRingsOnce)
{
    // 200 KB of k pasted at the last pause of the prologue: the pause takes one, the start prompt drops
    // the rest, however long it goes on arriving, and the 0 typed once it shows ends the game.
    {
        game g = launch_terminal();
        ASSERT_TRUE(settle(g));
        send(g, std::string(14, '\r'));
        ASSERT_TRUE(settle(g));
        ASSERT_TRUE(paste(g, std::string(200'000, 'k')));
        ASSERT_FALSE(read_until(g, start_prompt)) << "the game ended";
        send(g, "0\r");
        EXPECT_TRUE(exited_cleanly(wait_end(g)));
        EXPECT_EQ(count(g.out, "k"), 1u) << "the pause's key is the only one shown";
        EXPECT_TRUE(g.out.ends_with(opening(14) + "k" + std::string(start_prompt) + "0\n")) << tail_of(g.out);
        finish(g);
    }
    // 1 MB of digits pasted at the start prompt fills its line and rings the bell once; Ctrl-U and 0
    // then end the game.
    {
        game g = at_start_prompt();
        const std::size_t shown = g.out.size();
        ASSERT_TRUE(paste(g, std::string(1'000'000, '1')));
        send(g, "\x15" "0\r");
        EXPECT_TRUE(exited_cleanly(wait_end(g, 30000)));
        const std::string answered = g.out.substr(shown);
        EXPECT_EQ(count(answered, "\a"), 1u);
        std::string line = answered.substr(0, answered.find('\a'));
        std::erase(line, '\n'); // where the editor broke the rows
        EXPECT_EQ(line, std::string(4095, '1')) << "the bell rings once the line is full";
        EXPECT_TRUE(answered.ends_with("0\n")) << tail_of(answered);
        finish(g);
    }
}

// The rows n zeros take from the left edge of a terminal `width` columns wide, each cut to `shown`
// columns, as a window narrowed without reflowing keeps them.
std::string rows_of_zeros(std::size_t n, std::size_t width, std::size_t shown)
{
    std::string rows;
    for (std::size_t left = n; left > 0;) {
        const std::size_t row = std::min(left, width);
        rows += std::string(std::min(row, shown), '0') + "\n";
        left -= row;
    }
    return rows;
}

TEST(EndToEndKeyboard, AResizeWhileAnAnswerIsTypedDrawsItAgainOnceAndWhole)
{
    // At the start prompt of a window 120 columns wide: zeros typed, the window resized (one size after
    // another, the game settled after each), then 1, Backspace and 0 typed. Where the width changed, the
    // line is drawn again once and whole from a new row, the question's last line and every zero, and
    // Backspace takes back the 1 from where the new layout put it; the rows above keep what the window
    // kept of them. Where only the height changed, nothing is drawn again. Either way Enter reads 0,
    // which ends the game.
    struct resize_case {
        std::size_t zeros;
        std::vector<std::pair<unsigned short, unsigned short>> sizes; // columns, rows
    };
    const resize_case cases[] = {
        {130, {{50, 40}}},            // narrower, the cursor's row still on the screen
        {110, {{50, 40}}},            // narrower than the column the cursor stood at
        {130, {{150, 40}}},           // wider
        {130, {{50, 40}, {50, 45}}},  // narrower, then taller: drawn again once
        {130, {{120, 45}}},           // taller only: nothing drawn again
    };
    const std::string question_row = "예...1 아니요...0\n";
    for (const resize_case& c : cases) {
        const std::string name = std::to_string(c.zeros) + " zeros, then " + std::to_string(c.sizes.size()) +
                                 " sizes, the last " + std::to_string(c.sizes.back().first) + " columns";
        game g = launch_custom({});
        std::string raw;
        ASSERT_TRUE(settle_raw(g, raw)) << name;
        send(g, std::string(15, '\r'));
        ASSERT_TRUE(settle_raw(g, raw)) << name;
        send(g, std::string(c.zeros, '0'));
        ASSERT_TRUE(settle_raw(g, raw)) << name;
        std::vector<window_resize> resizes;
        for (const auto& [columns, rows] : c.sizes) {
            resizes.push_back({raw.size(), columns, rows});
            resize(g, columns, rows);
            ASSERT_TRUE(settle_raw(g, raw)) << name;
        }
        send(g, "1\x7f" "0");
        ASSERT_TRUE(settle_raw(g, raw)) << name;

        const std::size_t width = c.sizes.back().first;
        std::string expected = rows_of_zeros(c.zeros, 120, width);
        if (width == 120) {
            expected = rows_of_zeros(c.zeros + 1, 120, 120);
        } else {
            expected += question_row + rows_of_zeros(c.zeros + 1, width, width);
        }
        const std::string screen = screen_of(raw, resizes);
        const std::size_t prompt_at = screen.rfind(start_prompt);
        ASSERT_NE(prompt_at, std::string::npos) << name << "\n" << screen;
        const std::size_t cursor_at = screen.rfind("cursor ");
        ASSERT_NE(cursor_at, std::string::npos) << name << "\n" << screen;
        EXPECT_EQ(screen.substr(prompt_at + start_prompt.size(), cursor_at - prompt_at - start_prompt.size()), expected)
            << name;
        const auto rows = std::count(screen.begin(), screen.begin() + static_cast<long>(cursor_at), '\n');
        EXPECT_EQ(screen.substr(cursor_at),
                  "cursor " + std::to_string(rows - 1) + " " + std::to_string((c.zeros + 1) % width) + "\n")
            << name;
        send(g, "\r");
        EXPECT_TRUE(exited_cleanly(wait_end(g))) << name;
        finish(g);
    }
}

TEST(EndToEndKeyboard, AResizeAtAPauseChangesNothing)
{
    // Resized at the first pause, narrower, wider and taller: nothing is drawn and no pause is taken, so
    // the fifteen keys still go to the fifteen pauses and the 0 typed at the start prompt ends the game.
    game g = launch_terminal();
    ASSERT_TRUE(settle(g));
    ASSERT_EQ(g.out, opening(0));
    const std::pair<unsigned short, unsigned short> sizes[] = {{50, 40}, {150, 40}, {150, 45}, {120, 40}};
    for (const auto& [columns, rows] : sizes) {
        resize(g, columns, rows);
        ASSERT_TRUE(settle(g));
        EXPECT_EQ(g.out, opening(0)) << columns << " by " << rows;
    }
    keys_through_the_prologue_then_quit(g, 15);
}

} // namespace
} // namespace numeriad::e2e
