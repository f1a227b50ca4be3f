// The platform layer: the few primitives the console kit needs from the system. One implementation
// per platform, and a scripted one that the scene tests link in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace numeriad::platform {

// Thrown by a platform call when the system refuses a read or a write for any reason other than the end
// of the input or a closed output. main reports it on stderr and ends the game with status 1.
struct failure {
    bool writing;  // true for the output, false for the input
    int error;     // an errno value naming the cause
};

// Called once before the first exchange: decides where input comes from and installs what keeps the
// terminal's mode safe.
void start();

// Called instead of start() by a run that only writes an answer (--help, --version): readies the output
// and leaves the keyboard and the terminal's mode alone, and the keys typed ahead for the shell.
void start_output();

// Called once at exit, however the game ends: gives a terminal back as it was found.
void stop();

// Writes all n bytes of the game's output, waiting while it is full; false when the output has closed.
bool write_out(const char* bytes, std::size_t n);

// Shows what the player types at an ask, where the terminal would have echoed it. Not the game's output.
void echo(const char* bytes, std::size_t n);

// A read_key result besides a key's length: the game was stopped (Ctrl-Z) and has just been resumed.
inline constexpr std::size_t resumed = static_cast<std::size_t>(-1);

// Reads one key into buf (capacity at least 16): one UTF-8 character or one whole escape sequence.
// Returns its length, 0 when the input has ended, or `resumed`.
std::size_t read_key(char* buf, std::size_t capacity);

// Takes the next key as read_key would, but only when it is already buffered whole, so that taking it
// neither reads nor waits: its bytes, where they lie in the input's buffer until the next platform call;
// empty when it is not buffered (always on a terminal or a page, where every pause shows its text first).
// A key taken here is no wait: the kit then calls neither input_waiting, waiting nor read_key for it.
std::string_view buffered_key();

// True when asks are typed key by key at a terminal, for the console kit's line editor; false when
// read_line gives the line input (a pipe, a file, or a console that edits lines itself).
bool edits_lines();

// The terminal's own erase key (besides ^H and DEL, which always erase).
unsigned char erase_key();

// Reads line input into buf: at most capacity bytes, stopping after a line break. Returns the count, or 0
// when the input has ended. Used only when edits_lines() is false.
std::size_t read_line(char* buf, std::size_t capacity);

// Takes line input as read_line would, but only when all of it (through its line break, or capacity bytes)
// is already buffered, so that taking it neither reads nor waits: the count, or 0 when it is not (always 0
// where lines are edited, and on the Windows console). Like a key from buffered_key, a line taken here is
// no wait.
std::size_t buffered_line(char* buf, std::size_t capacity);

// Drops the keys a terminal holds typed ahead. The console kit calls it when an ask begins reading
// after a pause, so keys pressed for pauses never become part of an answer. A no-op for a stream.
void drop_typeahead();

// What the next wait is, for input_waiting.
enum class wait { key, line };

// True when the input that the next wait needs is already buffered, so the wait will not block and
// the output need not be written yet. Always false on a terminal: there every wait shows its text.
bool input_waiting(wait next, std::size_t capacity);

// Called as each wait begins, after the output before it is written: a pause waiting for a key, or an
// ask waiting for a line. A page shows it to its tests; other platforms do nothing.
void waiting(wait next);

// False when the user's locale says its terminal expects another encoding than UTF-8, which the game
// always writes; true otherwise.
bool locale_is_utf8();

// The wall clock in whole seconds.
std::int64_t now_seconds();

} // namespace numeriad::platform
