// The POSIX terminal as the game's keyboard: key mode, the key reader and the signals that guard the mode.
#pragma once

#include <cstddef>

namespace numeriad::platform::tty {

// True when standard input is a terminal; then remembers its mode, installs the signal handlers that
// give it back, arranges for stop() to run at exit, and takes the keyboard: key mode until stop().
bool start();

// Gives the terminal back as it was found and discards the keys still waiting, so none reach the shell.
// Safe to call more than once.
void stop();

// Reads one key (see platform::read_key): one UTF-8 character, or one whole escape sequence, truncated
// to capacity but always read to its end. Throws platform::failure when the terminal refuses a read.
std::size_t read_key(char* buf, std::size_t capacity);

// Writes to the terminal itself, where it would have shown the typed keys.
void echo(const char* bytes, std::size_t n);

// The erase character the terminal had when the game started.
unsigned char erase_key();

// Discards the keys typed ahead: the terminal's input queue and any byte the key reader holds back.
void drop_typeahead();

} // namespace numeriad::platform::tty
