// The byte stream of a piped or redirected standard input.
#include "stream.hpp"

#include "utf8.hpp"

namespace numeriad::platform {
namespace {

unsigned char stream[4096];
std::size_t stream_pos = 0;
std::size_t stream_len = 0;
bool stream_ended = false;

// The next byte without taking it; -1 at the end of the stream.
int peek(stream_reader read)
{
    if (stream_pos == stream_len) {
        if (stream_ended) return -1;
        const long got = read(stream, sizeof stream);
        if (got <= 0) {
            stream_ended = true;
            return -1;
        }
        stream_pos = 0;
        stream_len = static_cast<std::size_t>(got);
    }
    return stream[stream_pos];
}

} // namespace

std::size_t stream_key(stream_reader read, char* buf, std::size_t capacity)
{
    int c = peek(read);
    if (c == -1) return 0;
    ++stream_pos;
    std::size_t n = 0;
    buf[n++] = static_cast<char>(c);
    const std::size_t want = utf8::length(static_cast<unsigned char>(c));
    while (n < want && n < capacity) {
        c = peek(read);
        if (c == -1 || !utf8::continuation(static_cast<unsigned char>(c))) break;
        ++stream_pos;
        buf[n++] = static_cast<char>(c);
    }
    return n;
}

bool stream_waiting(bool line, std::size_t capacity)
{
    if (stream_ended) return true;
    const std::size_t have = stream_len - stream_pos;
    if (have == 0) return false;
    const unsigned char* at = stream + stream_pos;
    if (line) {
        if (have >= capacity) return true;
        for (std::size_t i = 0; i < have; ++i)
            if (at[i] == '\n') return true;
        return false;
    }
    // A key is whole once its last byte is here, or a byte that cannot continue it follows.
    const std::size_t want = utf8::length(at[0]);
    for (std::size_t i = 1; i < want; ++i) {
        if (i == have) return false;
        if (!utf8::continuation(at[i])) return true;
    }
    return true;
}

std::size_t stream_line(stream_reader read, char* buf, std::size_t capacity)
{
    std::size_t n = 0;
    while (n < capacity) {
        const int c = peek(read);
        if (c == -1) break;
        ++stream_pos;
        buf[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    return n;
}

} // namespace numeriad::platform
