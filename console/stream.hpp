// Input from a pipe or a file, for the platform layers: one byte stream shared by keys and lines, so
// neither takes bytes meant for the other.
#pragma once

#include <cstddef>
#include <string_view>

namespace numeriad::platform {

// Reads up to n bytes of the game's standard input, waiting for them; the count, or 0 or less at its end.
// A read error that is not the end throws platform::failure.
using stream_reader = long (*)(unsigned char* buf, std::size_t n);

// The next key of the stream: one UTF-8 character (a line break is a key too). 0 at the end.
std::size_t stream_key(stream_reader read, char* buf, std::size_t capacity);

// The next key as stream_key takes it, where it lies in the buffer, when the buffer already holds it whole;
// empty when it does not, so that taking it would read (or the stream has ended).
std::string_view stream_buffered_key();

// The stream up to and including the next line break, at most capacity bytes. 0 at the end.
std::size_t stream_line(stream_reader read, char* buf, std::size_t capacity);

// The stream up to and including the next line break, at most capacity bytes, when the buffer already
// holds all of that; 0 when it does not, so that taking it would read (or the stream has ended).
std::size_t stream_buffered_line(char* buf, std::size_t capacity);

// True when the stream's buffer already holds what the next wait reads (a whole key, or a line up to
// its break or capacity bytes of it), or the stream has ended: the wait will not block.
bool stream_waiting(bool line, std::size_t capacity);

} // namespace numeriad::platform
