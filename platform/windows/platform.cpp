// The platform layer for Windows: the console through the console API, or a pipe or file.
#include "console/platform.hpp"


#include <cerrno>
#include <conio.h>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace numeriad::platform {
namespace {

HANDLE in_handle = INVALID_HANDLE_VALUE;
HANDLE out_handle = INVALID_HANDLE_VALUE;
bool console_in = false;
bool console_out = false;

// A console key or line read gives UTF-16; what did not fit the caller's buffer waits here as UTF-8.
char pending[4096 * 3];
std::size_t pending_pos = 0;
std::size_t pending_len = 0;

// The errno value that names a system error in the one line main reports.
int error_number(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_HANDLE: return EBADF;
    default: return EIO;
    }
}

// True when a pipe has nothing to read yet; a file, or a pipe whose writer has gone, always has something
// to say (its bytes or its end).
bool pipe_empty()
{
    DWORD available = 0;
    return PeekNamedPipe(in_handle, nullptr, 0, nullptr, &available, nullptr) && available == 0;
}

// A pipe whose writer has gone reads as the end of the input; any other refusal is a failure.
got read_stdin(unsigned char* buf, std::size_t n, int timeout_ms)
{
    const DWORD started = GetTickCount();
    for (;;) {
        if (timeout_ms >= 0 && pipe_empty()) {
            if (GetTickCount() - started >= static_cast<DWORD>(timeout_ms)) return {};
            Sleep(1);
            continue;
        }
        DWORD n_read = 0;
        if (ReadFile(in_handle, buf, static_cast<DWORD>(n), &n_read, nullptr))
            return n_read > 0 ? got{got::event::bytes, n_read} : got{got::event::end, 0};
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {got::event::end, 0};
        if (error != ERROR_NO_DATA) throw failure{false, error_number(error)};
        Sleep(1); // a pipe set not to wait has nothing yet
    }
}

// False when the reader of the output has gone; any other refusal is a failure.
bool output_closed(DWORD error)
{
    if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) return true;
    throw failure{true, error_number(error)};
}

std::size_t to_utf8(const wchar_t* text, std::size_t n, char* out, std::size_t capacity)
{
    if (n == 0) return 0;
    const int made = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), out, static_cast<int>(capacity),
                                         nullptr, nullptr);
    return made > 0 ? static_cast<std::size_t>(made) : 0;
}

// One key pressed, into pending as UTF-8.
void console_key()
{
    wchar_t key[2] = {static_cast<wchar_t>(_getwch()), 0};
    pending_pos = 0;
    if (key[0] == 0 || key[0] == 0xE0) {
        // An extended key (arrow, function key) comes as two codes: one key, never echoed.
        _getwch();
        pending[0] = 0x1B;
        pending_len = 1;
        return;
    }
    std::size_t n = 1;
    if (key[0] >= 0xD800 && key[0] <= 0xDBFF) key[n++] = static_cast<wchar_t>(_getwch());
    pending_len = to_utf8(key, n, pending, sizeof pending);
    if (pending_len > 0) return;
    pending[0] = 0x1B;
    pending_len = 1;
}

// One line as the console edits it, into pending as UTF-8; false at the end of the input.
bool console_line()
{
    wchar_t line[4096];
    DWORD n_read = 0;
    if (!ReadConsoleW(in_handle, line, 4096, &n_read, nullptr) || n_read == 0) return false;
    if (line[0] == 0x1A) return false; // Ctrl-Z and Enter: the end of input
    pending_pos = 0;
    pending_len = to_utf8(line, n_read, pending, sizeof pending);
    return pending_len > 0;
}

// The console hands over a key pressed for a pause (or the rest of one) and a whole line for an answer.
got console_read(unsigned char* buf, std::size_t capacity, int timeout_ms, wait what)
{
    if (pending_pos == pending_len) {
        if (what == wait::ask || what == wait::typing) {
            if (!console_line()) return {got::event::end, 0};
        } else {
            const DWORD started = GetTickCount();
            while (timeout_ms >= 0 && !_kbhit()) {
                if (GetTickCount() - started >= static_cast<DWORD>(timeout_ms)) return {};
                Sleep(1);
            }
            console_key();
        }
    }
    std::size_t n = 0;
    while (n < capacity && pending_pos < pending_len) buf[n++] = static_cast<unsigned char>(pending[pending_pos++]);
    return {got::event::bytes, n};
}

bool write_console(const char* bytes, std::size_t n)
{
    // Whole UTF-8 characters only: a chunk never splits one.
    while (n > 0) {
        std::size_t part = n < 8192 ? n : 8192;
        while (part < n && (static_cast<unsigned char>(bytes[part]) & 0xC0) == 0x80) --part;
        wchar_t wide[8192];
        const int made = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(part), wide, 8192);
        if (made <= 0) throw failure{true, EIO};
        DWORD put = 0;
        for (int done = 0; done < made; done += static_cast<int>(put)) {
            if (!WriteConsoleW(out_handle, wide + done, static_cast<DWORD>(made - done), &put, nullptr))
                return !output_closed(GetLastError());
            if (put == 0) throw failure{true, EIO};
        }
        bytes += part;
        n -= part;
    }
    return true;
}

// The output, readied at the first write: an answer (--help) writes without a start.
void ready_output()
{
    if (out_handle != INVALID_HANDLE_VALUE) return;
    out_handle = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    console_out = GetConsoleMode(out_handle, &mode) != 0;
    _setmode(_fileno(stdout), _O_BINARY);
}

} // namespace

// The console edits its own lines, so to the console kit it is a stream of bytes, as a pipe is.
input start()
{
    in_handle = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    console_in = GetConsoleMode(in_handle, &mode) != 0;
    ready_output();
    return {};
}

void stop() {}

bool write(text, const char* bytes, std::size_t n)
{
    ready_output();
    if (console_out) return write_console(bytes, n);
    while (n > 0) {
        DWORD put = 0;
        if (!WriteFile(out_handle, bytes, static_cast<DWORD>(n), &put, nullptr)) return !output_closed(GetLastError());
        if (put == 0) {
            Sleep(1); // a pipe set not to wait takes nothing while it is full
            continue;
        }
        bytes += put;
        n -= put;
    }
    return true;
}

got read(unsigned char* buf, std::size_t capacity, int timeout_ms, wait what)
{
    return console_in ? console_read(buf, capacity, timeout_ms, what) : read_stdin(buf, capacity, timeout_ms);
}

// The console edits its own lines: the kit's editor, which needs the width, never runs here.
std::size_t columns() { return 0; }

void drop_input()
{
    if (console_in) FlushConsoleInputBuffer(in_handle);
}

std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool locale_is_utf8() { return true; }

} // namespace numeriad::platform
