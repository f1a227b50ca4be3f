// The platform layer: the few primitives the console kit needs from the system. One implementation per
// platform (platform/posix, platform/windows, platform/web), and a scripted one the tests link in its place.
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

// What the input is.
struct input {
    // True for a terminal whose lines the game edits itself, key by key, from bytes that arrive as they are
    // typed; false for a stream of bytes (a pipe, a file, or a console that edits its lines itself).
    bool terminal = false;
    // The terminal's own erase, kill and word-erase keys; 0 for one it has switched off.
    unsigned char erase = 0x7F;
    unsigned char kill = 0x15;
    unsigned char word_erase = 0x17;
    // True for a terminal that edits and echoes its lines itself (its own line mode, where the game's key
    // mode could not be had): a pause then takes a whole line, through its break, and shows nothing.
    bool echoes_lines = false;
    // True for a terminal that keeps the keys typed ahead in order for the asks after a pause (a page,
    // where a paste answers pauses with its characters and asks with its lines): dropping them drops
    // none the kit has read in, only those drop_input drops.
    bool keeps_typeahead = false;
};

// Takes the input and the output for the game: on a terminal, puts it in the mode the game reads keys in
// and installs what gives the mode back however the process ends. Says what the input is. A run that
// only writes an answer (--help, --version) calls write alone, never start: the keyboard, the terminal's
// mode and the keys typed ahead for the shell are left alone.
input start();

// Gives the terminal back as it was found, with the keys still queued discarded. Safe to call again.
void stop();

enum class text {
    output,  // the game's output
    echo,    // the echo of typed keys, where a terminal would show them; not the game's output
};

// Writes all n bytes, waiting while the output is full; false when the output has closed (an echo that
// cannot be written is dropped). Needs no start().
bool write(text kind, const char* bytes, std::size_t n);

// What a read waits for: the key of a pause, the first key of an answer, the next key of an answer begun
// (or the rest of a piped line), or the rest of a key already begun. A page shows its player the first
// three; a console that edits its lines itself reads a line for the second and third.
enum class wait { pause, ask, typing, rest };

// How long a read waits for its first byte: a number of milliseconds (0: only what is there), or this.
inline constexpr int forever = -1;

struct got {
    enum class event {
        bytes,    // n bytes came; n is 0 when none came within the time allowed
        end,      // the input has ended: no byte will come
        resumed,  // the game was stopped (Ctrl-Z) and has just been resumed; no byte was read
        resized,  // the terminal's window may have changed its size (columns() says how); no byte was read
    };
    event what = event::bytes;
    std::size_t n = 0;
    // With resumed: the input as it is now, which the kit reads by from then on (its erase, kill and
    // word-erase keys may have been changed, with stty, while the game was stopped). Only a platform that
    // reports resumed fills it in.
    input now{};
};

// Reads up to capacity (at least 1) bytes of input as they arrive, waiting at most timeout_ms for the first.
got read(unsigned char* buf, std::size_t capacity, int timeout_ms, wait what);

// The width of the terminal the game is shown on, in columns, as it is now (it can change while the game
// runs); 0 when it is not known, or the output is no terminal.
std::size_t columns();

// Discards the keys the terminal holds typed ahead: those given before now and not yet handed over (a
// page knows when each key was given, and also drops one given before now that it is told of later);
// nothing on a stream.
void drop_input();

// What the game does, told beside its bytes to a host that shows its player more than a terminal does (a
// page's story for screen readers, its status, where its journal begins again). The terminal and the
// Windows console ignore it.
struct event {
    enum class kind {
        game,      // a game begins: its script's first line comes next
        figure,    // a figure is drawn; text: its name
        question,  // an ask waits for a new line; text: the question, the last line shown
        answer,    // an ask has taken a line; text: that line as the game reads it, without its break
        pause,     // a pause waits for a key
    };
    kind what;
    std::string_view text;
    // The bytes of output that come before it and are still to be written: it is told when it happens,
    // while the screen it belongs to is still being put together, and it stands after those bytes.
    std::size_t pending = 0;
    // The bytes of output that follow those and are what it stands for: a figure's lines.
    std::size_t length = 0;
};

// Tells the host what the game does; the text lasts only for the call.
void tell(const event& what);

// The wall clock in whole seconds.
std::int64_t now_seconds();

// False when the user's locale says its terminal expects another encoding than UTF-8, which the game
// always writes; true otherwise.
bool locale_is_utf8();

} // namespace numeriad::platform
