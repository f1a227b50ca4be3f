// The platform layer for Windows: the console through the console API, or a pipe or file.
#include "console/platform.hpp"

#include "platform/windows/line_forms.hpp"
#include "platform/windows/console_window.hpp"

#include <cerrno>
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

// True when the reader of the output has gone, as a closed pipe is on POSIX: the game then ends quietly.
// Windows says so as ERROR_NO_DATA (the pipe is being closed) or ERROR_BROKEN_PIPE; wine, whose pipes are
// the host's, as ERROR_PIPE_NOT_CONNECTED. Any other refusal is a failure.
bool output_closed(DWORD error)
{
    if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) return true;
    throw failure{true, error_number(error)};
}

std::size_t to_utf8(const wchar_t* text, std::size_t n, char* out, std::size_t capacity)
{
    if (n == 0) return 0;
    const int made = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), out, static_cast<int>(capacity),
                                         nullptr, nullptr);
    return made > 0 ? static_cast<std::size_t>(made) : 0;
}

// A character a key made, into pending as UTF-8; a character that has no UTF-8 form is a failure.
void put_character(const wchar_t* wide, std::size_t n)
{
    const std::size_t made = to_utf8(wide, n, pending + pending_len, sizeof pending - pending_len);
    if (made == 0) throw failure{false, EILSEQ};
    pending_len += made;
}

// True for a key that makes no key of its own: a modifier or a lock held down with the next one.
bool modifier(WORD key)
{
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_LWIN || key == VK_RWIN ||
           key == VK_CAPITAL || key == VK_NUMLOCK || key == VK_SCROLL;
}

// The keys pressed, read as console input records, into pending as UTF-8: a character is always a
// character (U+00E0 too: no code is a prefix), a key with no character (an arrow, a function key) is
// ESC, never shown. False when the time ran out with no key.
bool console_key(int timeout_ms)
{
    pending_pos = 0;
    pending_len = 0;
    const DWORD started = GetTickCount();
    wchar_t high = 0; // the first half of a character beyond U+FFFF, until its second half comes
    for (;;) {
        if (timeout_ms >= 0) {
            const DWORD spent = GetTickCount() - started;
            const DWORD left = spent >= static_cast<DWORD>(timeout_ms) ? 0 : static_cast<DWORD>(timeout_ms) - spent;
            const DWORD waited = WaitForSingleObject(in_handle, left);
            if (waited == WAIT_TIMEOUT && high == 0) return false;
            if (waited == WAIT_FAILED) throw failure{false, error_number(GetLastError())};
        }
        INPUT_RECORD record{};
        DWORD n_read = 0;
        if (!ReadConsoleInputW(in_handle, &record, 1, &n_read)) throw failure{false, error_number(GetLastError())};
        if (n_read == 0 || record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        const wchar_t c = key.uChar.UnicodeChar;
        if (c == 0 && modifier(key.wVirtualKeyCode)) continue;
        const WORD repeats = key.wRepeatCount > 0 ? key.wRepeatCount : 1;
        for (WORD i = 0; i < repeats && pending_len + 4 <= sizeof pending; ++i) {
            if (c == 0) {
                pending[pending_len++] = 0x1B;
            } else if (c >= 0xD800 && c <= 0xDBFF) {
                high = c;
            } else if (c >= 0xDC00 && c <= 0xDFFF && high != 0) {
                const wchar_t pair[2] = {high, c};
                put_character(pair, 2);
                high = 0;
            } else {
                put_character(&c, 1);
            }
        }
        if (pending_len > 0 && high == 0) return true;
    }
}

// One line as the console edits it, read as it is seen, into pending as UTF-8; false at the end of the
// input. A refused read or a line with no UTF-8 form is a failure.
bool console_line()
{
    wchar_t line[4096];
    DWORD n_read = 0;
    if (!ReadConsoleW(in_handle, line, 4096, &n_read, nullptr)) throw failure{false, error_number(GetLastError())};
    if (n_read == 0) return false;
    if (line[0] == 0x1A) return false; // Ctrl-Z and Enter: the end of input
    line_forms::read_as_seen(line, n_read);
    pending_pos = 0;
    pending_len = to_utf8(line, n_read, pending, sizeof pending);
    if (pending_len == 0) throw failure{false, EILSEQ};
    return true;
}

// The console hands over a key pressed for a pause (or the rest of one) and a whole line for an answer.
got console_read(unsigned char* buf, std::size_t capacity, int timeout_ms, wait what)
{
    if (pending_pos == pending_len) {
        if (what == wait::ask || what == wait::typing) {
            if (!console_line()) return {got::event::end, 0};
        } else if (!console_key(timeout_ms)) {
            return {};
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
    console_window::start(console_in, console_out);
    return {};
}

// Keeps the last screen until a key when the game owns its console window.
void stop()
{
    console_window::stop([](const char* bytes, std::size_t n) { return write(text::output, bytes, n); },
                         [](char* buf, std::size_t capacity) {
                             return read(reinterpret_cast<unsigned char*>(buf), capacity, forever, wait::pause).n;
                         });
}

bool write(text, const char* bytes, std::size_t n)
{
    ready_output();
    if (console_out) return write_console(bytes, n);
    while (n > 0) {
        DWORD put = 0;
        if (!WriteFile(out_handle, bytes, static_cast<DWORD>(n), &put, nullptr)) return !output_closed(GetLastError());
        if (put == 0) throw failure{true, EIO}; // a write that takes nothing would never end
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

// A terminal shows the bytes alone.
void tell(const event&) {}

void drop_input()
{
    if (console_in) FlushConsoleInputBuffer(in_handle);
}

std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool locale_is_utf8() { return true; }

} // namespace numeriad::platform
