// The platform layer for Linux and other POSIX systems: a terminal (terminal_posix.cpp), or a pipe or file.
#include "platform.hpp"

#include "stream.hpp"
#include "terminal_posix.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <unistd.h>

namespace numeriad::platform {
namespace {

// Set by start() and read by the calls below to choose terminal or stream; until then the input
// counts as a stream.
bool terminal = false;

ssize_t read_some(void* buf, std::size_t n)
{
    // A signal arriving before any byte makes read fail with EINTR, which is no end of input, so
    // the read is tried again.
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buf, n);
        if (got >= 0 || errno != EINTR) return got;
    }
}

long read_stdin(unsigned char* buf, std::size_t n) { return static_cast<long>(read_some(buf, n)); }

} // namespace

void start()
{
    // Writing to a closed pipe would otherwise kill the process; ignored, it fails with EPIPE and
    // write_out returns false.
    std::signal(SIGPIPE, SIG_IGN);
    terminal = tty::start();
}

bool write_out(const char* bytes, std::size_t n)
{
    // A write may take only part: if 4 of 10 bytes go, the next pass sends 6 from bytes + 4.
    while (n > 0) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

std::size_t read_key(char* buf, std::size_t capacity)
{
    return terminal ? tty::read_key(buf, capacity) : stream_key(read_stdin, buf, capacity);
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

void stop()
{
    // The flag stays set, so a second call reaches tty::stop() again.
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

bool locale_is_utf8() { return true; }

void drop_typeahead()
{
    if (terminal) tty::drop_typeahead();
}

bool input_waiting(wait next, std::size_t capacity)
{
    // A terminal answers false even with keys queued; an ended stream answers true, as its wait
    // returns at once.
    return !terminal && stream_waiting(next == wait::line, capacity);
}

std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

} // namespace numeriad::platform
