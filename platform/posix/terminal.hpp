// The POSIX terminal as the game's keyboard: key mode, the bounded read and the signals that guard the mode.
#pragma once

#include "console/platform.hpp"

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

// Reads the bytes typed (see platform::read). A hung-up terminal is the end of the input. Throws
// platform::failure when the terminal refuses a read for another reason.
got read(unsigned char* buf, std::size_t capacity, int timeout_ms);

// Writes to the terminal itself, where it would have shown the typed keys.
void echo(const char* bytes, std::size_t n);

// The terminal, with the erase, kill and word-erase characters of the mode found at start
// (0, _POSIX_VDISABLE, for one switched off).
input keys();

// True once the terminal has refused key mode (checked by reading the mode back after each switch):
// the game then plays in the terminal's own line mode, as it was found, which echoes and edits every
// line itself. Asks then read lines as from a stream, with no echo of the game's, and a pause takes a
// whole line: its key is already shown, and the line break after it must not answer the next pause.
bool line_mode();

// True when a write to standard output failed with this error because the output is a terminal that
// has hung up: the quiet end of the game, as a closed pipe is. Needs no start(): an answer to --help
// is written without one.
bool hung_up(int error);

// The terminal's width (TIOCGWINSZ, asked afresh each time, so a resized window is known at once); 0
// when the terminal does not say.
std::size_t columns();

// Discards the keys typed ahead in the terminal's input queue.
void drop_typeahead();

} // namespace numeriad::platform::tty
