// The POSIX terminal as the game's keyboard: key mode, the bounded read and the signals that guard the mode.
#pragma once

#include "console/platform.hpp"

#include <cstddef>

namespace numeriad::platform::tty {

// True when standard input is a terminal; then remembers its mode, installs the signal handlers that
// give it back, arranges for stop() to run at exit, and takes the keyboard: key mode until stop().
bool start();

// Gives the terminal back as it was found and discards the keys still waiting, so none reach the shell.
// Safe to call more than once.
void stop();

// Reads the bytes typed (see platform::read). Throws platform::failure when the terminal refuses a read.
got read(unsigned char* buf, std::size_t capacity, int timeout_ms);

// Writes to the terminal itself, where it would have shown the typed keys.
void echo(const char* bytes, std::size_t n);

// The terminal, with the erase, kill and word-erase characters it had when the game started.
input keys();

// Discards the keys typed ahead in the terminal's input queue.
void drop_typeahead();

} // namespace numeriad::platform::tty
