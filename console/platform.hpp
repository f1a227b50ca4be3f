// The platform layer: the few primitives the console kit needs from the system. One implementation
// per platform, and a scripted one that the scene tests link in its place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace numeriad::platform {

// Called once before the first exchange: decides where input comes from and installs what keeps the
// terminal's mode safe.
void start();

// Writes all n bytes; false when the output has closed.
bool write_out(const char* bytes, std::size_t n);

// Reads one key into buf (capacity at least 16): one UTF-8 character or one escape sequence. Returns its
// length, or 0 when the input has ended.
std::size_t read_key(char* buf, std::size_t capacity);

// Reads line input into buf: at most capacity bytes, stopping after a line break. Returns the count, or 0
// when the input has ended.
std::size_t read_line(char* buf, std::size_t capacity);

// The wall clock in whole seconds.
std::int64_t now_seconds();

} // namespace numeriad::platform
