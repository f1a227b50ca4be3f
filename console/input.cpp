// The console kit's input: one buffer of the bytes the platform hands over, whole keys, and lines.
#include "console/input.hpp"

#include "console/utf8.hpp"

#include <cstring>

namespace numeriad::input {
namespace {

using platform::got;
using platform::wait;

platform::input source{};

// One read takes what a pipe holds at most, so a long stream of input costs few reads.
unsigned char buffer[1 << 16];
std::size_t pos = 0;
std::size_t len = 0;
// A resume reported while the rest of a key was awaited: the next key read reports it.
bool resume_due = false;
// At a terminal, the line break key last read (CR or LF; 0 after any other key): a line break is CR, LF,
// CR LF, LF CR or CR NUL, so the byte that would make it one of two is no key of its own.
unsigned char last_break = 0;

bool completes_break(unsigned char byte)
{
    return (last_break == '\r' && (byte == '\n' || byte == 0)) || (last_break == '\n' && byte == '\r');
}

constexpr unsigned char escape = 0x1B;
// How long the rest of a character or an escape sequence is awaited at a terminal: enough for a slow link.
constexpr int rest_ms = 100;

// Reads more input after what the buffer holds.
got more(wait what, int timeout_ms)
{
    if (pos == len) {
        pos = 0;
        len = 0;
    } else if (len == sizeof buffer) {
        std::memmove(buffer, buffer + pos, len - pos);
        len -= pos;
        pos = 0;
    }
    // A terminal is read a byte at a time: keys typed ahead stay in its queue, where dropping and
    // stopping discard them.
    const std::size_t room = source.terminal ? 1 : sizeof buffer - len;
    got g = platform::read(buffer + len, room, timeout_ms, what);
    if (g.what != got::event::bytes) g.n = 0;
    if (g.n > room) g.n = room;
    len += g.n;
    return g;
}

// The next byte of a key begun, left in the buffer: -1 when none comes in time.
int next_byte()
{
    while (pos == len) {
        const got g = more(wait::rest, source.terminal ? rest_ms : platform::forever);
        if (g.what == got::event::resumed) resume_due = true;
        if (g.what != got::event::bytes || g.n == 0) return -1;
    }
    return buffer[pos];
}

// The bytes of one key; those beyond the capacity are taken and dropped.
struct key_bytes {
    char* buf;
    std::size_t capacity;
    std::size_t n = 0;
    void take()
    {
        if (n < capacity) buf[n++] = static_cast<char>(buffer[pos]);
        ++pos;
    }
};

void read_character(key_bytes& key)
{
    const std::size_t want = utf8::length(buffer[pos]);
    key.take();
    for (std::size_t i = 1; i < want; ++i) {
        const int byte = next_byte();
        if (byte < 0 || !utf8::continuation(static_cast<unsigned char>(byte))) return;
        key.take();
    }
}

void read_escape(key_bytes& key)
{
    key.take();
    int byte = next_byte();
    if (byte < 0 || byte == escape) return;
    if (byte == '[' || byte == 'O') {
        key.take();
        while ((byte = next_byte()) >= 0x20 && byte <= 0x3F) key.take();
        if (byte >= 0x40 && byte <= 0x7E) key.take();
        return;
    }
    if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
        key.take();
        bool after_escape = false;
        while ((byte = next_byte()) >= 0) {
            key.take();
            if (byte == 0x07 || (after_escape && byte == '\\')) return;
            after_escape = byte == escape;
        }
        return;
    }
    read_character(key);
}

// buffered_key for a key that is not one ASCII byte, kept apart so the common case stays small.
[[gnu::noinline]] std::string_view buffered_character()
{
    const std::size_t have = len - pos;
    const unsigned char* at = buffer + pos;
    const std::size_t want = utf8::length(at[0]);
    // Whole once its last byte is here, or a byte that cannot continue it follows.
    std::size_t n = 1;
    while (n < want) {
        if (n == have) return {};
        if (!utf8::continuation(at[n])) break;
        ++n;
    }
    pos += n;
    return {reinterpret_cast<const char*>(at), n};
}

} // namespace

void use(const platform::input& described)
{
    source = described;
    pos = 0;
    len = 0;
    resume_due = false;
    last_break = 0;
}

const platform::input& described() { return source; }

std::size_t read_key(char* buf, std::size_t capacity, wait what)
{
    if (resume_due) {
        resume_due = false;
        return resumed;
    }
    // At a terminal the wait is told even when its key is already here; on a stream a buffered byte is
    // no wait.
    for (;;) {
        while (source.terminal || pos == len) {
            const got g = more(what, pos < len ? 0 : platform::forever);
            if (g.what == got::event::resumed) return resumed;
            if (pos < len) break;
            if (g.what == got::event::end) return 0;
        }
        if (!source.terminal) break;
        const unsigned char first = buffer[pos];
        const bool partner = completes_break(first);
        last_break = first == '\r' || first == '\n' ? first : 0;
        if (!partner) break;
        last_break = 0;
        ++pos;
    }
    key_bytes key{buf, capacity};
    if (source.terminal && buffer[pos] == escape)
        read_escape(key);
    else
        read_character(key);
    return key.n;
}

std::string_view buffered_key()
{
    if (source.terminal || pos == len) return {};
    if (buffer[pos] < 0x80) return {reinterpret_cast<const char*>(buffer + pos++), 1};
    return buffered_character();
}

std::size_t buffered_line(char* buf, std::size_t capacity)
{
    if (source.terminal) return 0;
    const std::size_t have = len - pos;
    const unsigned char* at = buffer + pos;
    std::size_t take = have < capacity ? have : capacity;
    const void* line_break = std::memchr(at, '\n', take);
    if (line_break != nullptr)
        take = static_cast<std::size_t>(static_cast<const unsigned char*>(line_break) - at) + 1;
    else if (have < capacity)
        return 0;
    std::memcpy(buf, at, take);
    pos += take;
    return take;
}

std::size_t read_line(char* buf, std::size_t capacity)
{
    std::size_t n = 0;
    wait what = wait::ask;
    while (n < capacity) {
        if (pos == len) {
            const got g = more(what, platform::forever);
            what = wait::typing;
            if (g.what == got::event::end) break;
            continue;
        }
        const unsigned char* at = buffer + pos;
        std::size_t take = len - pos < capacity - n ? len - pos : capacity - n;
        const void* line_break = std::memchr(at, '\n', take);
        if (line_break != nullptr)
            take = static_cast<std::size_t>(static_cast<const unsigned char*>(line_break) - at) + 1;
        std::memcpy(buf + n, at, take);
        pos += take;
        n += take;
        if (line_break != nullptr) break;
    }
    return n;
}

void drop_typeahead()
{
    if (source.terminal) {
        pos = 0;
        len = 0;
    }
    platform::drop_input();
}

} // namespace numeriad::input
