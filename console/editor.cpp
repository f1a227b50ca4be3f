// The line editor of asks typed at a terminal, over the kit's key reader.
#include "console/editor.hpp"

#include "console/input.hpp"
#include "console/platform.hpp"
#include "console/utf8.hpp"

#include <cstdint>

namespace numeriad {
namespace {

void echo(std::string_view text) { platform::write(platform::text::echo, text.data(), text.size()); }

bool is_space(char c) { return c == ' ' || c == '\t'; }

// A place on the screen: rows down from the row the answer began on, and the column; a column equal to
// the width is the last column written, with the terminal's wrap still to come.
struct cell {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};

// Where the editor has left the cursor, and where each character of the line was drawn (by the index of
// its first byte): Backspace goes back to exactly there, across a wrapped line too.
cell cursor;
constexpr std::size_t room = 4096;
cell drawn_at[room];

// The cursor after the terminal has drawn text from the left edge at this width (0: no wrapping known),
// wrapping where a character no longer fits, a wide one at the last column too.
cell after(std::string_view text, std::size_t width)
{
    cell at;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = utf8::length(static_cast<unsigned char>(text[i]));
        if (n == 0 || i + n > text.size()) n = 1;
        const auto w = static_cast<std::uint32_t>(utf8::columns(text.data() + i, n));
        if (width > 0 && w > 0 && at.col + w > width) {
            ++at.row;
            at.col = 0;
        }
        at.col += w;
        i += n;
    }
    return at;
}

// Draws one character at the cursor. Where it would not fit the row, the editor breaks the row itself
// rather than leave the wrap to the terminal, so its cursor is where the screen's is on every terminal.
void draw(const char* key, std::size_t n, std::size_t at, std::size_t width)
{
    const auto w = static_cast<std::uint32_t>(utf8::columns(key, n));
    if (width > 0 && cursor.col + w > width) {
        echo("\r\n");
        ++cursor.row;
        cursor.col = 0;
    }
    if (at < room) drawn_at[at] = cursor;
    echo(std::string_view(key, n));
    cursor.col += w;
}

void echo_number(std::uint32_t n)
{
    char digits[12];
    std::size_t i = sizeof digits;
    do {
        digits[--i] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    echo(std::string_view(digits + i, sizeof digits - i));
}

// Takes back the last character of a line of n > 0 bytes from the screen; the length of the line
// without it. On its own row, column by column; from another row or a pending wrap, by moving to where
// it was drawn and clearing the rest of that row.
std::size_t erase_last(const char* buf, std::size_t n, std::size_t width)
{
    std::size_t at = n - 1;
    while (at > 0 && utf8::continuation(static_cast<unsigned char>(buf[at]))) --at;
    const auto w = static_cast<std::uint32_t>(utf8::columns(buf + at, n - at));
    const cell from = at < room ? drawn_at[at] : cell{cursor.row, cursor.col - w};
    if (from.row == cursor.row && (width == 0 || cursor.col < width)) {
        for (std::uint32_t i = 0; i < w; ++i) echo("\b \b");
    } else {
        echo("\r");
        if (cursor.row > from.row) {
            echo("\x1b[");
            echo_number(cursor.row - from.row);
            echo("A");
        }
        if (from.col > 0) {
            echo("\x1b[");
            echo_number(from.col);
            echo("C");
        }
        echo("\x1b[K");
    }
    cursor = from;
    return at;
}

// Draws the question and the line typed so far again, from the left edge of a new row.
void redraw(std::string_view question, const char* buf, std::size_t n, std::size_t width)
{
    echo("\n");
    echo(question);
    const std::size_t tail = question.rfind('\n');
    cursor = after(tail == std::string_view::npos ? question : question.substr(tail + 1), width);
    for (std::size_t i = 0; i < n;) {
        std::size_t len = utf8::length(static_cast<unsigned char>(buf[i]));
        if (len == 0 || i + len > n) len = 1;
        draw(buf + i, len, i, width);
        i += len;
    }
}

} // namespace

std::size_t edit_line(char* buf, std::size_t capacity, std::string_view question)
{
    constexpr unsigned char backspace = 0x08;
    constexpr unsigned char del = 0x7F;
    constexpr unsigned char kill_line = 0x15; // Ctrl-U
    constexpr unsigned char erase_word = 0x17; // Ctrl-W
    constexpr unsigned char end_of_input = 0x04; // Ctrl-D
    // A key of 0 is one the terminal has switched off.
    const platform::input& keys = input::described();
    const auto is = [](unsigned char key, unsigned char terminal_key) { return terminal_key != 0 && key == terminal_key; };
    if (capacity > room) capacity = room;
    std::size_t width = platform::columns();
    {
        const std::size_t tail = question.rfind('\n');
        cursor = after(tail == std::string_view::npos ? question : question.substr(tail + 1), width);
    }
    std::size_t n = 0;
    for (platform::wait what = platform::wait::ask;; what = platform::wait::typing) {
        char key[16];
        std::size_t got = input::read_key(key, sizeof key, what);
        if (got == 0) return 0;
        width = platform::columns();
        if (got == input::resumed) {
            redraw(question, buf, n, width);
            continue;
        }
        const auto first = static_cast<unsigned char>(key[0]);
        if (got == 1 && (first == '\r' || first == '\n')) {
            echo("\n");
            buf[n++] = '\n';
            return n;
        }
        if (got == 1 && first == end_of_input) {
            if (n == 0) return 0;
            continue;
        }
        if (got == 1 && (first == backspace || first == del || is(first, keys.erase))) {
            if (n > 0) n = erase_last(buf, n, width);
            continue;
        }
        if (got == 1 && (first == kill_line || is(first, keys.kill))) {
            while (n > 0) n = erase_last(buf, n, width);
            continue;
        }
        if (got == 1 && (first == erase_word || is(first, keys.word_erase))) {
            while (n > 0 && is_space(buf[n - 1])) n = erase_last(buf, n, width);
            while (n > 0 && !is_space(buf[n - 1])) n = erase_last(buf, n, width);
            continue;
        }
        // A character that takes no column changes what the one before it looks like: never part of
        // a number, so never taken.
        if (!utf8::shows(key, got) || utf8::zero_width(key, got)) continue;
        // What is read is what is seen: a full-width digit or sign, or any space, is its ASCII form,
        // and is shown as that.
        if (const char plain = utf8::ascii_form(key, got); plain != 0) {
            key[0] = plain;
            got = 1;
        }
        // Room is kept for the closing line break; beyond it, a character is refused with the bell.
        if (n + got + 1 > capacity) {
            echo("\a");
            continue;
        }
        draw(key, got, n, width);
        for (std::size_t i = 0; i < got; ++i) buf[n++] = key[i];
    }
}

} // namespace numeriad
