// The platform layer for Linux and other POSIX systems: a terminal through termios, or a pipe or file.
#include "platform.hpp"

#include "stream.hpp"
#include "utf8.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace numeriad::platform {
namespace {

bool terminal = false;
termios found_mode{};                    // the terminal's mode when the game started
volatile std::sig_atomic_t raw_mode = 0; // 1 while a pause has the terminal in key mode
termios key_mode{};

ssize_t read_some(void* buf, std::size_t n)
{
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buf, n);
        if (got >= 0 || errno != EINTR) return got;
    }
}

void set_mode(const termios& mode)
{
    while (::tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0 && errno == EINTR) {
    }
}

// Signal handlers only put the terminal back (or take key mode up again) and pass the signal on.
void on_fatal_signal(int sig)
{
    if (raw_mode) ::tcsetattr(STDIN_FILENO, TCSANOW, &found_mode);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void on_suspend(int)
{
    const int saved_errno = errno;
    if (raw_mode) ::tcsetattr(STDIN_FILENO, TCSANOW, &found_mode);
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    std::raise(SIGTSTP);
    // Resumed: stop again the same way next time, and take key mode up again.
    struct sigaction again{};
    again.sa_handler = on_suspend;
    sigemptyset(&again.sa_mask);
    sigaction(SIGTSTP, &again, nullptr);
    if (raw_mode) ::tcsetattr(STDIN_FILENO, TCSANOW, &key_mode);
    errno = saved_errno;
}

void install(int sig, void (*handler)(int))
{
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

// Restores the terminal's mode however the pause read ends.
struct key_mode_guard {
    bool active = false;
    key_mode_guard()
    {
        key_mode = found_mode;
        key_mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        key_mode.c_cc[VMIN] = 1;
        key_mode.c_cc[VTIME] = 0;
        raw_mode = 1;
        active = ::tcsetattr(STDIN_FILENO, TCSANOW, &key_mode) == 0;
        if (!active) raw_mode = 0; // reading still works, a line at a time
    }
    ~key_mode_guard()
    {
        if (!active) return;
        set_mode(found_mode);
        raw_mode = 0;
    }
    key_mode_guard(const key_mode_guard&) = delete;
    key_mode_guard& operator=(const key_mode_guard&) = delete;
};

// One more byte of a key that is arriving; false when none comes within a short wait.
bool next_byte(unsigned char& byte)
{
    pollfd in{STDIN_FILENO, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&in, 1, 30);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && read_some(&byte, 1) == 1;
}

std::size_t terminal_key(char* buf, std::size_t capacity)
{
    key_mode_guard guard;
    unsigned char byte = 0;
    if (read_some(&byte, 1) != 1) return 0;
    std::size_t n = 0;
    buf[n++] = static_cast<char>(byte);
    if (byte == 0x1B) {
        // An escape sequence arrives in one go: ESC [ ... final, ESC O x, or ESC and one more byte.
        if (!next_byte(byte)) return n;
        buf[n++] = static_cast<char>(byte);
        if (byte == '[') {
            while (n < capacity && next_byte(byte)) {
                buf[n++] = static_cast<char>(byte);
                if (byte >= 0x40 && byte <= 0x7E) break;
            }
        } else if (byte == 'O' && next_byte(byte)) {
            buf[n++] = static_cast<char>(byte);
        }
        return n;
    }
    const std::size_t want = utf8::length(byte);
    while (n < want && next_byte(byte)) buf[n++] = static_cast<char>(byte);
    return n;
}

// Waits until fd is ready for events: a descriptor left non-blocking by whoever started the game says
// EAGAIN where a blocking one would wait.
void wait_ready(int fd, short events)
{
    pollfd p{fd, events, 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

// The stream's reads: the count, 0 at the end of the input; any other refusal is a failure.
long read_stdin(unsigned char* buf, std::size_t n)
{
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buf, n);
        if (got >= 0) return static_cast<long>(got);
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_ready(STDIN_FILENO, POLLIN);
        } else if (errno != EINTR) {
            throw failure{false, errno};
        }
    }
}

} // namespace

void start()
{
    std::signal(SIGPIPE, SIG_IGN);
    terminal = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &found_mode) == 0;
    if (!terminal) return;
    install(SIGINT, on_fatal_signal);
    install(SIGTERM, on_fatal_signal);
    install(SIGHUP, on_fatal_signal);
    install(SIGTSTP, on_suspend);
}

bool write_out(const char* bytes, std::size_t n)
{
    while (n > 0) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes, n);
        if (put > 0) {
            bytes += put;
            n -= static_cast<std::size_t>(put);
        } else if (put == 0) {
            throw failure{true, EIO}; // a write that takes nothing and names no error would never end
        } else if (errno == EPIPE) {
            return false; // the reader has gone: the game is over, quietly
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_ready(STDOUT_FILENO, POLLOUT);
        } else if (errno != EINTR) {
            throw failure{true, errno};
        }
    }
    return true;
}

std::size_t read_key(char* buf, std::size_t capacity)
{
    return terminal ? terminal_key(buf, capacity) : stream_key(read_stdin, buf, capacity);
}

std::size_t read_line(char* buf, std::size_t capacity)
{
    if (terminal) {
        // In canonical mode one read gives at most one line, edited and echoed by the terminal.
        const ssize_t got = read_some(buf, capacity);
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    return stream_line(read_stdin, buf, capacity);
}

void stop() {}

void echo(const char* bytes, std::size_t n) { write_out(bytes, n); }

bool edits_lines() { return false; }

unsigned char erase_key() { return terminal ? found_mode.c_cc[VERASE] : 0x7F; }

void waiting(wait) {}


void drop_typeahead() {}

bool input_waiting(wait next, std::size_t capacity)
{
    return !terminal && stream_waiting(next == wait::line, capacity);
}

std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

} // namespace numeriad::platform
