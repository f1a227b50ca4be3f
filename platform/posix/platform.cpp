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

// A stream's read, which waits as long as it takes: its bytes, or its end; any other refusal is a
// failure. The kit bounds a wait only for the rest of a key at a terminal, so a stream is never read
// with a timeout.
got read_stream(unsigned char* buf, std::size_t n)
{
    for (;;) {
        const ssize_t n_read = ::read(STDIN_FILENO, buf, n);
        if (n_read > 0) return {got::event::bytes, static_cast<std::size_t>(n_read)};
        if (n_read == 0) return {got::event::end, 0};
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait_ready(STDIN_FILENO, POLLIN);
        } else if (errno != EINTR) {
            throw failure{false, errno};
        }
    }
}

// A closed output, or a closed standard error, is the quiet end of the game (or of a message), not a
// signal that kills it: ignored from before main, so every write is covered, those of --help and of
// the messages main and the terminal write on standard error too.
const bool closed_pipes_ignored = (std::signal(SIGPIPE, SIG_IGN), true);

bool write_out(const char* bytes, std::size_t n)
{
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
    return tty_started ? tty::read(buf, capacity, timeout_ms) : read_stream(buf, capacity);
}

std::size_t columns() { return terminal ? tty::columns() : 0; }

// A terminal shows the bytes alone.
void tell(const event&) {}

void drop_input()
{
    if (terminal) tty::drop_typeahead();
}

// The clock seeds the figures past 2038 too: 32-bit systems build with a 64-bit time_t (cmake/flags.cmake).
static_assert(sizeof(std::time_t) >= 8, "time_t must have 64 bits: build with -D_TIME_BITS=64 -D_FILE_OFFSET_BITS=64");
std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

} // namespace numeriad::platform
