// The console kit's input, for every platform: the bytes the platform hands over, in one buffer shared by
// keys and lines so neither takes bytes meant for the other; whole keys, lines, and the type-ahead rule.
#pragma once

#include "console/platform.hpp"

#include <cstddef>
#include <string_view>

namespace numeriad::input {

// Reads the input the platform described from now on, with nothing buffered.
void use(const platform::input& described);
const platform::input& described();

// read_key results besides a key's length: the game was stopped and has just been resumed; the
// terminal's window may have changed its size.
inline constexpr std::size_t resumed = static_cast<std::size_t>(-1);
inline constexpr std::size_t resized = static_cast<std::size_t>(-2);

// Reads one key into buf: one UTF-8 character, or at a terminal one whole escape sequence (CSI or SS3 to
// its final byte, OSC or DCS to BEL or ST, SOS, PM or APC to ST,
// or Alt and one character; a string cut off by another sequence runs on to that one's end). At a
// terminal a byte 0x80..0xBF that no character has begun is a C1 control: CSI, SS3, OSC, DCS, SOS, PM
// and APC begin their sequences as their ESC forms do (a string begun so also ends at the 8-bit ST), any
// other is a key of one byte. The rest of a key begun is awaited 100 ms at a terminal, as long as it takes
// on a stream; a byte that cannot continue the key is kept as the next one. Truncated to capacity but
// always read to its end. Returns its length, 0 when the input has ended, `resumed` or `resized`.
// A report a terminal sends on its own is no key: focus in and out (CSI I, CSI O), a mouse report (X10's
// CSI M and three bytes of any value, SGR's CSI < b ; x ; y M or m, urxvt's CSI b ; x ; y M), the
// markers around a bracketed paste (CSI 200 ~, CSI 201 ~; the text between them is keys), a cursor
// position report (CSI r ; c R, or DEC's CSI ? r ; c ; p R; but CSI 1 ; 2..16 R is F3 with a modifier, and
// a key) and device attributes (CSI ? ... c, CSI > ... c). Each is read whole and dropped, and the key
// after it is read in its place, every read told as the same wait. A report cut off before its end is a
// key, as any sequence cut off is; every other sequence, a string among them, is a key as well.
// At a terminal every call is told to the platform as a wait, and a line break is one key however it
// comes (CR, LF, CR LF, LF CR or CR NUL): the LF or NUL after a CR, or the CR after an LF, whenever it
// comes, is taken as part of the break before it.
std::size_t read_key(char* buf, std::size_t capacity, platform::wait what);

// The next key of a stream as read_key would take it, when it is already buffered whole: its bytes,
// where they lie until the next read; empty when it is not (always at a terminal, where each wait shows
// its text first).
std::string_view buffered_key();

// The stream's next line through its line break, at most capacity bytes, when all of that is already
// buffered: its length; 0 when it is not.
std::size_t buffered_line(char* buf, std::size_t capacity);

// The stream's next line through its line break, at most capacity bytes, waiting for it: its length, 0
// when the input has ended.
std::size_t read_line(char* buf, std::size_t capacity);

// Discards the keys typed ahead at a terminal: those buffered here, those its queue holds, and those still
// arriving (a paste), read and thrown away until none has come for 40 ms, for a second at most. A stop and
// resume meanwhile is the next key's to report; an end is left for the next read to find. Nothing is
// dropped on a stream, or at a terminal that keeps keys typed ahead (a page).
void drop_typeahead();

// Discards the keys a terminal still holds that came after the last read: at a pause right after an ask,
// those typed while the answer was being taken (a second Enter, or a tap, given before the pause waited).
// What the kit has read in came with the answer's line and is kept; nothing is dropped on a stream.
void drop_held_keys();

} // namespace numeriad::input
