// The console window on Windows: titled with the game's name, and held open at the end when the game owns it.
#include "platform/windows/console_window.hpp"

#include <windows.h>

namespace numeriad::platform::console_window {
namespace {

bool owned = false;

unsigned long attached_processes()
{
    DWORD ids[2];
    return GetConsoleProcessList(ids, 2);
}

} // namespace

void start(bool input_is_console, bool output_is_console)
{
    if (output_is_console) SetConsoleTitleW(L"누메리아드 Numeriad");
    owned = owns_window(input_is_console, output_is_console, attached_processes());
}

void stop(bool (*write)(const char*, std::size_t), std::size_t (*read_key)(char*, std::size_t))
{
    if (owned) hold_last_screen(write, read_key);
    owned = false;
}

} // namespace numeriad::platform::console_window
