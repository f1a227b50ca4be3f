// The console window on Windows: its title, and the last screen kept until a key when the game owns the window.
#pragma once

#include <cstddef>
#include <string_view>

namespace numeriad::platform::console_window {

// Written after the game's last output when the window would otherwise close with it.
inline constexpr std::string_view closing_line = "\n아무 키나 누르면 창이 닫힙니다";

// The game owns its window when it was started on a console of its own (a double-click, a shortcut): its
// input and output are that console and no other process is attached to it. A pipe, a file, a terminal
// emulator's pipes or a console shared with a shell keep the window after the game, and keep its transcript.
constexpr bool owns_window(bool input_is_console, bool output_is_console, unsigned long attached_processes)
{
    return input_is_console && output_is_console && attached_processes == 1;
}

// Shows the closing line and waits for one key. A failed write or read ends the wait: the game is over.
template <class Write, class ReadKey>
void hold_last_screen(Write write, ReadKey read_key)
{
    try {
        if (!write(closing_line.data(), closing_line.size())) return;
        char key[16];
        read_key(key, sizeof key);
    } catch (...) {
    }
}

// Titles the window and decides, once, whether the game owns it.
void start(bool input_is_console, bool output_is_console);

// Keeps the last screen until a key when the game owns the window; otherwise does nothing.
void stop(bool (*write)(const char*, std::size_t), std::size_t (*read_key)(char*, std::size_t));

} // namespace numeriad::platform::console_window
