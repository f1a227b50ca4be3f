// The POSIX terminal as the game's keyboard: key mode, the key reader and the signals that guard the mode.
#pragma once

#include <cstddef>

namespace numeriad::platform::tty {

// True when standard input is a terminal; then installs the signal handlers that guard its mode,
// arranges for stop() to run at exit, and takes the keyboard: key mode until stop(), given back while
// the game is stopped (Ctrl-Z) and taken again, from the mode found then, at the resume. SIGHUP ends
// the game quietly (status 0).
bool start();

// Gives the terminal back as it was found and discards the keys still waiting, so none reach the shell.
// Safe to call more than once.
void stop();

// Reads one key (see platform::read_key): one UTF-8 character, or one whole escape sequence, truncated
// to capacity but always read to its end. Throws platform::failure when the terminal refuses a read.
std::size_t read_key(char* buf, std::size_t capacity);

// Writes to the terminal itself, where it would have shown the typed keys.
void echo(const char* bytes, std::size_t n);

// The terminal's editing characters (erase, kill the line, erase a word) in the mode to give back: as
// found at start, and as found again at each resume. 0 (_POSIX_VDISABLE) for one switched off.
unsigned char erase_key();
unsigned char kill_key();
unsigned char word_erase_key();

// True once the terminal has refused key mode (checked by reading the mode back after each switch):
// the game then plays in the terminal's own line mode, as it was found, which echoes and edits every
// line itself. Asks then read lines as from a stream, with no echo of the game's, and a pause takes a
// whole line: its key is already shown, and the line break after it must not answer the next pause.
bool line_mode();

// True when a write to standard output failed with this error because the output is a terminal that
// has hung up: the quiet end of the game, as a closed pipe is.
bool hung_up(int error);

// Discards the keys typed ahead: the terminal's input queue and any byte the key reader holds back.
void drop_typeahead();

} // namespace numeriad::platform::tty
