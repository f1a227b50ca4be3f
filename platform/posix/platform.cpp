// The platform layer for Linux and other POSIX systems: a terminal (terminal.cpp), or a pipe or file.
#include "console/platform.hpp"

#include "console/stream.hpp"
#include "platform/posix/terminal.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace numeriad::platform {
namespace {

bool terminal = false;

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
    // A terminal that refused key mode edits lines itself: its lines are then read as a stream's.
    terminal = tty::start() && !tty::line_mode();
}

void start_output() { std::signal(SIGPIPE, SIG_IGN); }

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

std::size_t read_key(char* buf, std::size_t capacity)
{
    return terminal ? tty::read_key(buf, capacity) : stream_key(read_stdin, buf, capacity);
}

std::string_view buffered_key() { return terminal ? std::string_view() : stream_buffered_key(); }

// A terminal's lines go through the console kit's editor, so only a stream reads lines here.
std::size_t read_line(char* buf, std::size_t capacity) { return stream_line(read_stdin, buf, capacity); }

std::size_t buffered_line(char* buf, std::size_t capacity)
{
    return terminal ? 0 : stream_buffered_line(buf, capacity);
}

void stop()
{
    if (terminal) tty::stop();
}

void echo(const char* bytes, std::size_t n)
{
    if (terminal)
        tty::echo(bytes, n);
    else
        write_out(bytes, n);
}

bool edits_lines() { return terminal; }

unsigned char erase_key() { return terminal ? tty::erase_key() : 0x7F; }

void waiting(wait) {}

void drop_typeahead()
{
    if (terminal) tty::drop_typeahead();
}

bool input_waiting(wait next, std::size_t capacity)
{
    return !terminal && stream_waiting(next == wait::line, capacity);
}

std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

} // namespace numeriad::platform
