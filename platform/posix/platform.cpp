// The platform layer for Linux and other POSIX systems: a terminal (terminal.cpp), or a pipe or file.
#include "console/platform.hpp"

#include "platform/posix/terminal.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace numeriad::platform {
namespace {

bool tty_started = false; // the terminal's mode and signals are the game's to give back
bool terminal = false;    // and it reads keys: key mode was had

// Waits until fd is ready for events: a descriptor left non-blocking by whoever started the game says
// EAGAIN where a blocking one would wait.
void wait_ready(int fd, short events)
{
    pollfd p{fd, events, 0};
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

// A stream's read: what came within the time allowed, or its end; any other refusal is a failure.
got read_stream(unsigned char* buf, std::size_t n, int timeout_ms)
{
    if (timeout_ms >= 0) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int ready = 0;
        while ((ready = ::poll(&p, 1, timeout_ms)) < 0 && errno == EINTR) {
        }
        if (ready == 0) return {};
    }
    for (;;) {
        const ssize_t n_read = ::read(STDIN_FILENO, buf, n);
        if (n_read > 0) return {got::event::bytes, static_cast<std::size_t>(n_read)};
        if (n_read == 0) return {got::event::end, 0};
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (timeout_ms >= 0) return {};
            wait_ready(STDIN_FILENO, POLLIN);
        } else if (errno != EINTR) {
            throw failure{false, errno};
        }
    }
}

bool write_out(const char* bytes, std::size_t n)
{
    // A closed output is the quiet end of the game, not a signal that kills it.
    static const bool readied = (std::signal(SIGPIPE, SIG_IGN), true);
    (void)readied;
    while (n > 0) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes, n);
        if (put > 0) {
            bytes += put;
            n -= static_cast<std::size_t>(put);
        } else if (put == 0) {
            throw failure{true, EIO}; // a write that takes nothing and names no error would never end
        } else if (errno == EPIPE || tty::hung_up(errno)) {
            return false; // the reader has gone (or the terminal hung up): the game is over, quietly
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_ready(STDOUT_FILENO, POLLOUT);
        } else if (errno != EINTR) {
            throw failure{true, errno};
        }
    }
    return true;
}

} // namespace

input start()
{
    std::signal(SIGPIPE, SIG_IGN);
    tty_started = tty::start();
    // A terminal that refused key mode edits its lines itself: to the kit it is then a stream.
    terminal = tty_started && !tty::line_mode();
    if (tty_started && !terminal) {
        input lines;
        lines.echoes_lines = true;
        return lines;
    }
    if (!terminal) return {};
    return tty::keys();
}

void stop()
{
    if (tty_started) tty::stop();
}

bool write(text kind, const char* bytes, std::size_t n)
{
    if (kind == text::echo && terminal) {
        tty::echo(bytes, n);
        return true;
    }
    return write_out(bytes, n);
}

got read(unsigned char* buf, std::size_t capacity, int timeout_ms, wait)
{
    return tty_started ? tty::read(buf, capacity, timeout_ms) : read_stream(buf, capacity, timeout_ms);
}

std::size_t columns() { return terminal ? tty::columns() : 0; }

// A terminal shows the bytes alone.
void tell(const event&) {}

void drop_input()
{
    if (terminal) tty::drop_typeahead();
}

std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

} // namespace numeriad::platform
