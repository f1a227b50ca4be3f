// The byte stream of a piped or redirected standard input.
#include "stream.hpp"

#include "utf8.hpp"

#include <cstring>

namespace numeriad::platform {
namespace {

// One read takes what a pipe holds at most, so a long stream of input costs few reads.
unsigned char stream[1 << 16];
std::size_t stream_pos = 0;
std::size_t stream_len = 0;
bool stream_ended = false;

// Makes sure the buffer holds a byte, reading when it is empty; false at the end of the stream.
bool refill(stream_reader read)
{
    if (stream_pos < stream_len) return true;
    if (stream_ended) return false;
    const long got = read(stream, sizeof stream);
    if (got <= 0) {
        stream_ended = true;
        return false;
    }
    stream_pos = 0;
    stream_len = static_cast<std::size_t>(got);
    return true;
}

// stream_buffered_key for a key that is not one ASCII byte, kept apart so the common case stays small.
[[gnu::noinline]] std::string_view buffered_character()
{
    if (stream_pos == stream_len || !stream_waiting(false, 16)) return {};
    // Whole: every byte the key takes is in the buffer, so none of them needs a read.
    const auto* key = reinterpret_cast<const char*>(stream + stream_pos);
    const std::size_t want = utf8::length(stream[stream_pos++]);
    std::size_t n = 1;
    while (n < want && utf8::continuation(stream[stream_pos])) {
        ++stream_pos;
        ++n;
    }
    return {key, n};
}

} // namespace

bool stream_waiting(bool line, std::size_t capacity)
{
    const std::size_t have = stream_len - stream_pos;
    if (have == 0) return stream_ended;
    const unsigned char* at = stream + stream_pos;
    if (!line && at[0] < 0x80) return true;
    if (line) return have >= capacity || std::memchr(at, '\n', have) != nullptr;
    // A key is whole once its last byte is here, or a byte that cannot continue it follows.
    const std::size_t want = utf8::length(at[0]);
    for (std::size_t i = 1; i < want; ++i) {
        if (i == have) return false;
        if (!utf8::continuation(at[i])) return true;
    }
    return true;
}

std::string_view stream_buffered_key()
{
    if (stream_pos < stream_len && stream[stream_pos] < 0x80)
        return {reinterpret_cast<const char*>(stream + stream_pos++), 1};
    return buffered_character();
}

std::size_t stream_key(stream_reader read, char* buf, std::size_t capacity)
{
    if (const std::string_view key = stream_buffered_key(); !key.empty()) {
        const std::size_t n = key.size() < capacity ? key.size() : capacity;
        std::memcpy(buf, key.data(), n);
        return n;
    }
    if (!refill(read)) return 0;
    const unsigned char lead = stream[stream_pos++];
    buf[0] = static_cast<char>(lead);
    std::size_t n = 1;
    const std::size_t want = utf8::length(lead);
    while (n < want && n < capacity && refill(read) && utf8::continuation(stream[stream_pos]))
        buf[n++] = static_cast<char>(stream[stream_pos++]);
    return n;
}

std::size_t stream_buffered_line(char* buf, std::size_t capacity)
{
    const std::size_t have = stream_len - stream_pos;
    const unsigned char* at = stream + stream_pos;
    std::size_t take = have < capacity ? have : capacity;
    const void* line_break = std::memchr(at, '\n', take);
    if (line_break != nullptr)
        take = static_cast<std::size_t>(static_cast<const unsigned char*>(line_break) - at) + 1;
    else if (have < capacity)
        return 0;
    std::memcpy(buf, at, take);
    stream_pos += take;
    return take;
}

std::size_t stream_line(stream_reader read, char* buf, std::size_t capacity)
{
    std::size_t n = 0;
    while (n < capacity && refill(read)) {
        const unsigned char* at = stream + stream_pos;
        std::size_t take = stream_len - stream_pos < capacity - n ? stream_len - stream_pos : capacity - n;
        const void* line_break = std::memchr(at, '\n', take);
        if (line_break != nullptr) take = static_cast<std::size_t>(static_cast<const unsigned char*>(line_break) - at) + 1;
        std::memcpy(buf + n, at, take);
        stream_pos += take;
        n += take;
        if (line_break != nullptr) break;
    }
    return n;
}

} // namespace numeriad::platform
