// The end-to-end harness: the real binary over pipes and pseudo-terminals.
#include "tests/e2e.hpp"

#include "tests/prologue.hpp"
#include "e2e_emulator.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vector>

#ifndef NUMERIAD_BINARY
#error "NUMERIAD_BINARY must name the built game"
#endif

namespace numeriad::e2e {
namespace {

using clock_type = std::chrono::steady_clock;

[[noreturn]] void exec_game() { exec_numeriad(); }

// Appends what is readable now; false at the end of the output.
bool drain(game& g, int wait_ms)
{
    if (g.from_game < 0) {
        ::usleep(static_cast<useconds_t>(wait_ms) * 1000);
        return true;
    }
    pollfd p{g.from_game, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) <= 0) return true;
    char buf[65536];
    const ssize_t got = ::read(g.from_game, buf, sizeof buf);
    if (got <= 0) return false;
    for (ssize_t i = 0; i < got; ++i) {
        if (g.terminal >= 0 && buf[i] == '\r') continue;
        g.out += buf[i];
    }
    return true;
}

bool readable(const game& g)
{
    if (g.from_game < 0) return false;
    pollfd p{g.from_game, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

bool blocked_reading(const game& g) { return blocked_in_read(g.pid); }

void reap(game& g, int flags)
{
    if (g.exited) return;
    int status = 0;
    if (::waitpid(g.pid, &status, flags) == g.pid) {
        g.exited = true;
        g.status = status;
    }
}

} // namespace

const bool emulated = NUMERIAD_EMULATED;
const std::string_view processor = NUMERIAD_PROCESSOR;

void exec_numeriad(const std::vector<std::string>& args, char* const* envp)
{
    // Under an emulator: its words (qemu-user's, with the root of the architecture's libraries), the name the
    // game is started by (qemu's -0), and the binary. Nothing is allocated: this runs in a fork's child.
    const char* const emulator[] = {NUMERIAD_EMULATOR nullptr};
    char* argv[64];
    std::size_t n = 0;
    const auto add = [&](const char* word) {
        if (n + 1 >= std::size(argv)) ::_exit(127);
        argv[n++] = const_cast<char*>(word);
    };
    for (const char* const* word = emulator; *word != nullptr; ++word) add(*word);
    if (emulated) {
        add("-0");
        add("numeriad");
    }
    add(emulated ? NUMERIAD_BINARY : "numeriad");
    for (const std::string& a : args) add(a.c_str());
    argv[n] = nullptr;
    const char* const program = emulated ? emulator[0] : NUMERIAD_BINARY;
    if (envp != nullptr)
        ::execve(program, argv, envp);
    else
        ::execv(program, argv);
    std::perror("exec numeriad");
    ::_exit(127);
}

bool blocked_in_read(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    std::string fd;
    if (!(f >> number >> fd)) return false;
    // Under an emulator the numbers are the host's: it reads and polls for the game with the host's calls.
    return (number == NUMERIAD_HOST_SYS_READ && fd == "0x0") || number == NUMERIAD_HOST_SYS_PPOLL;
}

game launch_pipe()
{
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) std::abort();
    game g;
    g.pid = ::fork();
    if (g.pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        exec_game();
    }
    ::close(in[0]);
    ::close(out[1]);
    g.to_game = in[1];
    g.from_game = out[0];
    return g;
}

game launch_terminal(const termios* mode, std::initializer_list<int> ignored, const std::vector<std::string>& environment)
{
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 120;
    if (::openpty(&master, &slave, nullptr, mode, &size) != 0) std::abort();
    game g;
    ::tcgetattr(slave, &g.found);
    g.pid = ::fork();
    if (g.pid == 0) {
        ::close(master);
        if (::login_tty(slave) != 0) ::_exit(126);
        for (const int sig : ignored) ::signal(sig, SIG_IGN);
        for (const std::string& variable : environment) ::putenv(const_cast<char*>(variable.c_str()));
        const rlimit no_core{0, 0}; // the signal tests end games by SIGQUIT, SIGSEGV and the like
        ::setrlimit(RLIMIT_CORE, &no_core);
        exec_game();
    }
    g.to_game = master;
    g.from_game = master;
    g.terminal = slave;
    return g;
}

// Bytes written to the game that it has not read yet. Bytes written to a terminal's master side are handed
// to the game's side by a kernel worker a moment later, and until then FIONREAD counts none of them: on a
// loaded machine the game can sit in its wait a while with the keys sent still on their way. A poll of the
// game's side hands them on first, as the game's own poll would.
int unread_input(const game& g)
{
    int n = 0;
    const int fd = g.terminal >= 0 ? g.terminal : g.to_game;
    if (fd < 0) return 0;
    if (g.terminal >= 0) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 0);
    }
    if (::ioctl(fd, FIONREAD, &n) != 0) return 0;
    return n;
}

bool settle(game& g, int timeout_ms)
{
    const auto start = clock_type::now();
    const auto deadline = start + std::chrono::milliseconds(timeout_ms);
    while (clock_type::now() < deadline) {
        if (!drain(g, 2)) {
            reap(g, 0);
            return true;
        }
        reap(g, WNOHANG);
        if (g.exited) {
            while (drain(g, 20) && readable(g)) {
            }
            return true;
        }
        // The order matters: once the input is read, a blocked read can only be the next one. A terminal
        // hands bytes on with a short delay, and most input is answered with output (an echo, the next
        // text), so it must have answered, or stayed quiet a while (a key the line editor ignores), and
        // gone quiet.
        if (unread_input(g) != 0) continue;
        const bool quiet_long_enough = clock_type::now() >= start + std::chrono::milliseconds(300);
        if (g.terminal >= 0 && g.out.size() == g.out_at_send && !quiet_long_enough) continue;
        if (!blocked_reading(g) || readable(g)) continue;
        if (g.terminal >= 0 && (drain(g, 50), readable(g))) continue;
        if (blocked_reading(g) && !readable(g)) return true;
    }
    return false;
}

bool in_key_mode(const game& g) { return (terminal_mode(g).c_lflag & (ICANON | ECHO)) == 0; }

termios terminal_mode(const game& g)
{
    termios mode{};
    ::tcgetattr(g.terminal, &mode);
    return mode;
}

bool same_mode(const termios& a, const termios& b)
{
    if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag || a.c_lflag != b.c_lflag)
        return false;
    for (std::size_t i = 0; i < NCCS; ++i)
        if (a.c_cc[i] != b.c_cc[i]) return false;
    return true;
}

std::string leftover_input(game& g)
{
    termios mode = terminal_mode(g);
    const termios before = mode;
    mode.c_lflag &= static_cast<tcflag_t>(~ICANON);
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    ::tcsetattr(g.terminal, TCSANOW, &mode);
    std::string left;
    char buf[256];
    for (ssize_t got; (got = ::read(g.terminal, buf, sizeof buf)) > 0;) left.append(buf, static_cast<std::size_t>(got));
    ::tcsetattr(g.terminal, TCSANOW, &before);
    return left;
}

char process_state(const game& g)
{
    std::ifstream f("/proc/" + std::to_string(g.pid) + "/stat");
    std::string line;
    if (!std::getline(f, line)) return 0;
    const std::size_t at = line.rfind(')');
    return at == std::string::npos || at + 2 >= line.size() ? 0 : line[at + 2];
}

void resize(game& g, unsigned short columns, unsigned short rows)
{
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    if (::ioctl(g.to_game, TIOCSWINSZ, &size) != 0) std::abort();
}

void send(game& g, std::string_view bytes)
{
    g.out_at_send = g.out.size();
    while (!bytes.empty()) {
        const ssize_t put = ::write(g.to_game, bytes.data(), bytes.size());
        if (put <= 0) {
            if (errno == EINTR) continue;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

int wait_end(game& g, int timeout_ms)
{
    const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
    while (!g.exited && clock_type::now() < deadline) {
        if (!drain(g, 5)) reap(g, 0);
        reap(g, WNOHANG);
    }
    if (!g.exited) {
        ::kill(g.pid, SIGKILL);
        reap(g, 0);
    }
    while (drain(g, 0) && readable(g)) {
    }
    return g.status;
}

int finish(game& g, int timeout_ms)
{
    // Over a pipe the game sees the end of its input; a terminal that closes hangs up on it.
    if (g.terminal < 0 && g.to_game >= 0) {
        ::close(g.to_game);
        g.to_game = -1;
    }
    if (g.terminal >= 0 && !g.exited) {
        ::close(g.to_game);
        g.to_game = -1;
        g.from_game = -1;
    }
    wait_end(g, timeout_ms);
    if (g.to_game >= 0 && g.to_game != g.from_game) ::close(g.to_game);
    if (g.from_game >= 0) ::close(g.from_game);
    if (g.terminal >= 0) ::close(g.terminal);
    return g.status;
}

run run_pipe(std::string_view input, int timeout_ms)
{
    game g = launch_pipe();
    ::fcntl(g.to_game, F_SETFL, O_NONBLOCK);
    ::signal(SIGPIPE, SIG_IGN);
    const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
    std::size_t sent = 0;
    bool open = true;
    while (open && clock_type::now() < deadline) {
        pollfd p[2] = {{g.from_game, POLLIN, 0}, {g.to_game, POLLOUT, 0}};
        const nfds_t count = g.to_game >= 0 ? 2 : 1;
        if (::poll(p, count, 100) < 0) continue;
        if (p[0].revents) open = drain(g, 0);
        if (count == 2 && (p[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t put = ::write(g.to_game, input.data() + sent, input.size() - sent);
            if (put > 0) sent += static_cast<std::size_t>(put);
            if (put < 0 && errno != EAGAIN) sent = input.size();
            if (sent == input.size()) {
                ::close(g.to_game);
                g.to_game = -1;
            }
        }
    }
    if (g.to_game >= 0) {
        ::close(g.to_game);
        g.to_game = -1;
    }
    run result;
    rusage usage{};
    int status = 0;
    if (open) ::kill(g.pid, SIGKILL);
    ::wait4(g.pid, &status, 0, &usage);
    ::close(g.from_game);
    result.out = std::move(g.out);
    result.status = status;
    result.max_rss_kib = usage.ru_maxrss;
    return result;
}


std::size_t count(std::string_view text, std::string_view part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

bool exited_cleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::string lost_game() { return std::string(15, '\n') + "1\n" + std::string(7, '\n') + "-1\n" + "\n\n"; }

std::string opening(int i)
{
    const std::string_view text = i == 0 ? expected::first_line : expected::prologue_lines[i - 1];
    return std::string(text) + "\n";
}

const std::string_view start_prompt = "계속하시겠습니까..?!\n예...1 아니요...0\n";

std::string prologue_and_prompt()
{
    std::string all;
    for (int i = 0; i < 15; ++i) all += opening(i);
    all += start_prompt;
    return all;
}

} // namespace numeriad::e2e

namespace numeriad::e2e {
namespace {

// The temporary files made by temp_file, removed at exit.
struct temp_files {
    std::vector<std::string> paths;
    ~temp_files()
    {
        for (const std::string& path : paths) ::unlink(path.c_str());
    }
};
temp_files made;

} // namespace

pid_t spawn(int in, int out, int err, long file_limit, const std::vector<std::string>& args)
{
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::signal(SIGPIPE, SIG_DFL);
    // Lift the chosen descriptors out of the way first, so placing one never closes another.
    const int chosen[3] = {in, out, err};
    int lifted[3];
    for (int i = 0; i < 3; ++i) lifted[i] = chosen[i] < 0 ? -1 : ::fcntl(chosen[i], F_DUPFD, 100);
    for (int i = 0; i < 3; ++i) {
        if (lifted[i] < 0) {
            ::close(i);
            continue;
        }
        ::dup2(lifted[i], i);
        ::close(lifted[i]);
    }
    if (file_limit >= 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(file_limit), static_cast<rlim_t>(file_limit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    exec_numeriad(args);
}

int wait_status(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string temp_file(std::string_view text)
{
    char path[] = "/tmp/numeriad-e2e-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) std::abort();
    made.paths.emplace_back(path);
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put <= 0) std::abort();
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    ::close(fd);
    return path;
}

std::string file_text(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream all;
    all << f.rdbuf();
    return all.str();
}

} // namespace numeriad::e2e

// The game's command line and environment, with standard error read apart.
namespace numeriad::e2e {

invocation run_with(const std::vector<std::string>& args, const std::vector<std::string>& locale,
                    std::string_view input, int timeout_ms)
{
    if (input.size() >= 4096) std::abort(); // PIPE_BUF on Linux: one write that never blocks
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry = *e;
        if (entry.starts_with("LC_ALL=") || entry.starts_with("LC_CTYPE=") || entry.starts_with("LANG=")) continue;
        envp.push_back(*e);
    }
    for (const std::string& v : locale) envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);

    int in[2];
    int out[2];
    int err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) std::abort();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        exec_numeriad(args, envp.data());
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    ::signal(SIGPIPE, SIG_IGN);
    // Whole at once and never blocking; it fails only when the game exits without reading it.
    [[maybe_unused]] const ssize_t put = ::write(in[1], input.data(), input.size());
    ::close(in[1]);

    invocation result;
    pollfd p[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&result.out, &result.err};
    int open = 2;
    const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
    while (open > 0 && clock_type::now() < deadline) {
        if (::poll(p, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (p[i].fd < 0 || p[i].revents == 0) continue;
            char buf[4096];
            const ssize_t got = ::read(p[i].fd, buf, sizeof buf);
            if (got > 0) {
                into[i]->append(buf, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(p[i].fd);
                p[i].fd = -1;
                --open;
            }
        }
    }
    if (open > 0) ::kill(pid, SIGKILL);
    for (const pollfd& left : p) {
        if (left.fd >= 0) ::close(left.fd);
    }
    ::waitpid(pid, &result.status, 0);
    return result;
}

} // namespace numeriad::e2e
