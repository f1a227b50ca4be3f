// The platform layer for Windows: the console through the console API, or a pipe or file.
#include "console/platform.hpp"

#include "console/stream.hpp"

#include <cerrno>
#include <conio.h>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace numeriad::platform {
namespace {

HANDLE input = INVALID_HANDLE_VALUE;
HANDLE output = INVALID_HANDLE_VALUE;
bool console_in = false;
bool console_out = false;

// A console line read gives UTF-16; what did not fit the caller's buffer waits here as UTF-8.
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

// A pipe whose writer has gone reads as the end of the input; any other refusal is a failure.
long read_stdin(unsigned char* buf, std::size_t n)
{
    for (;;) {
        DWORD got = 0;
        if (ReadFile(input, buf, static_cast<DWORD>(n), &got, nullptr)) return static_cast<long>(got);
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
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

std::size_t console_key(char* buf, std::size_t capacity)
{
    wchar_t key[2] = {static_cast<wchar_t>(_getwch()), 0};
    if (key[0] == 0 || key[0] == 0xE0) {
        // An extended key (arrow, function key) comes as two codes: one key, never echoed.
        _getwch();
        buf[0] = 0x1B;
        return 1;
    }
    std::size_t n = 1;
    if (key[0] >= 0xD800 && key[0] <= 0xDBFF) key[n++] = static_cast<wchar_t>(_getwch());
    const std::size_t made = to_utf8(key, n, buf, capacity);
    if (made > 0) return made;
    buf[0] = 0x1B;
    return 1;
}

std::size_t console_line(char* buf, std::size_t capacity)
{
    if (pending_pos == pending_len) {
        wchar_t line[4096];
        DWORD got = 0;
        if (!ReadConsoleW(input, line, 4096, &got, nullptr) || got == 0) return 0;
        if (line[0] == 0x1A) return 0; // Ctrl-Z and Enter: the end of input
        pending_pos = 0;
        pending_len = to_utf8(line, got, pending, sizeof pending);
        if (pending_len == 0) return 0;
    }
    std::size_t n = 0;
    while (n < capacity && pending_pos < pending_len) buf[n++] = pending[pending_pos++];
    return n;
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
            if (!WriteConsoleW(output, wide + done, static_cast<DWORD>(made - done), &put, nullptr))
                return !output_closed(GetLastError());
            if (put == 0) throw failure{true, EIO};
        }
        bytes += part;
        n -= part;
    }
    return true;
}

} // namespace

void start()
{
    input = GetStdHandle(STD_INPUT_HANDLE);
    output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    console_in = GetConsoleMode(input, &mode) != 0;
    console_out = GetConsoleMode(output, &mode) != 0;
    _setmode(_fileno(stdout), _O_BINARY);
}

bool write_out(const char* bytes, std::size_t n)
{
    if (console_out) return write_console(bytes, n);
    while (n > 0) {
        DWORD put = 0;
        if (!WriteFile(output, bytes, static_cast<DWORD>(n), &put, nullptr)) return !output_closed(GetLastError());
        if (put == 0) {
            Sleep(1); // a pipe set not to wait takes nothing while it is full
            continue;
        }
        bytes += put;
        n -= put;
    }
    return true;
}

std::size_t read_key(char* buf, std::size_t capacity)
{
    return console_in ? console_key(buf, capacity) : stream_key(read_stdin, buf, capacity);
}

std::string_view buffered_key() { return console_in ? std::string_view() : stream_buffered_key(); }

std::size_t read_line(char* buf, std::size_t capacity)
{
    return console_in ? console_line(buf, capacity) : stream_line(read_stdin, buf, capacity);
}

std::size_t buffered_line(char* buf, std::size_t capacity)
{
    return console_in ? 0 : stream_buffered_line(buf, capacity);
}

void start_output() { start(); }

void stop() {}

void echo(const char* bytes, std::size_t n) { write_out(bytes, n); }

bool edits_lines() { return false; }

unsigned char erase_key() { return 0x08; }

void waiting(wait) {}

bool locale_is_utf8() { return true; }

void drop_typeahead()
{
    if (console_in) FlushConsoleInputBuffer(input);
}

bool input_waiting(wait next, std::size_t capacity)
{
    return !console_in && stream_waiting(next == wait::line, capacity);
}

std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

} // namespace numeriad::platform
