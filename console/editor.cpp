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

// The length of the character whose first byte is at text[i]: a byte that starts none, or a character
// cut short, is one of its own.
std::size_t character_at(std::string_view text, std::size_t i)
{
    const std::size_t n = utf8::length(static_cast<unsigned char>(text[i]));
    return n == 0 || i + n > text.size() ? 1 : n;
}

// The longest line the editor takes, its line break included.
constexpr std::size_t room = 4096;

// Storage for where each character of a line was drawn (line_state::drawn_at): static, as the line's
// own buffer is, so that a new line costs no clearing of it.
cell drawn_cells[room];

// Everything the editor knows about the line being edited, as linenoise keeps it: each line begins from
// a fresh one.
struct line_state {
    char* buf;
    std::size_t capacity;        // at most room
    std::string_view question;   // shown again, with the line, after a resume
    std::size_t width = 0;       // the terminal's width as of the last key
    std::size_t n = 0;           // the bytes of buf typed
    cell cursor;                 // where the editor has left the cursor
    // Where each character of the line was drawn, by the index of its first byte: Backspace goes back to
    // exactly there, across a wrapped row too. Only the entries of the line's characters mean anything.
    cell* drawn_at;
    // The bell has rung for a character refused for want of room, and no character has been taken or
    // taken back since: the rest of a burst of them (a paste far longer than the line) is refused quietly.
    bool rang = false;
};

// The part of the question on the row the answer begins on.
std::string_view prompt_of(std::string_view question)
{
    const std::size_t tail = question.rfind('\n');
    return tail == std::string_view::npos ? question : question.substr(tail + 1);
}

// Draws the character of the line at buf[at], n bytes, at the cursor. Where it would not fit the row, the
// editor breaks the row itself rather than leave the wrap to the terminal, so its cursor is where the
// screen's is on every terminal.
void draw(line_state& s, std::size_t at, std::size_t n)
{
    const std::string_view character(s.buf + at, n);
    const laid_out drawn = lay_out(s.cursor, character, s.width, s.drawn_at + at);
    if (s.drawn_at[at].row > s.cursor.row) echo("\r\n");
    echo(character);
    s.cursor = drawn.end;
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

// Takes the last character of a line that is not empty back, from the screen and from the line. On its
// own row, column by column; from another row or a pending wrap, where Backspace would not land where
// the character began, by moving to where it was drawn and clearing the rest of that row.
void erase_last(line_state& s)
{
    std::size_t at = s.n - 1;
    while (at > 0 && utf8::continuation(static_cast<unsigned char>(s.buf[at]))) --at;
    const auto w = static_cast<std::uint32_t>(utf8::columns(s.buf + at, s.n - at));
    const cell from = s.drawn_at[at];
    // Nothing drawn from the cursor at the width as it is now: whether the terminal's wrap is pending.
    const bool pending = lay_out(s.cursor, {}, s.width).wrap_pending;
    if (from.row == s.cursor.row && !pending) {
        for (std::uint32_t i = 0; i < w; ++i) echo("\b \b");
    } else {
        echo("\r");
        if (s.cursor.row > from.row) {
            echo("\x1b[");
            echo_number(s.cursor.row - from.row);
            echo("A");
        }
        if (from.col > 0) {
            echo("\x1b[");
            echo_number(from.col);
            echo("C");
        }
        echo("\x1b[K");
    }
    s.cursor = from;
    s.n = at;
    s.rang = false;
}

// Draws the question and the line typed so far again, from the left edge of a new row.
void redraw(line_state& s)
{
    echo("\n");
    echo(s.question);
    s.cursor = lay_out({}, prompt_of(s.question), s.width).end;
    for (std::size_t i = 0; i < s.n;) {
        const std::size_t len = character_at({s.buf, s.n}, i);
        draw(s, i, len);
        i += len;
    }
}

} // namespace

laid_out lay_out(cell from, std::string_view text, std::size_t width, cell* cells)
{
    cell at = from;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = character_at(text, i);
        const auto w = static_cast<std::uint32_t>(utf8::columns(text.data() + i, n));
        if (width > 0 && w > 0 && at.col + w > width) {
            ++at.row;
            at.col = 0;
        }
        if (cells != nullptr) cells[i] = at;
        at.col += w;
        i += n;
    }
    return {at, width > 0 && at.col >= width};
}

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
    const std::size_t width = platform::columns();
    const cell start = lay_out({}, prompt_of(question), width).end;
    line_state s{buf, capacity < room ? capacity : room, question, width, 0, start, drawn_cells};
    for (platform::wait what = platform::wait::ask;; what = platform::wait::typing) {
        char key[16];
        std::size_t got = input::read_key(key, sizeof key, what);
        if (got == 0) return 0;
        const std::size_t now = platform::columns();
        const bool reflowed = now != s.width;
        s.width = now;
        // After a resize the rows drawn may have reflowed into any number: the line is drawn again whole,
        // from a new row, as after a resume; once per width, however many resizes tell of it.
        if (got == input::resumed || (got == input::resized && reflowed)) {
            redraw(s);
            continue;
        }
        if (got == input::resized) continue;
        const auto first = static_cast<unsigned char>(key[0]);
        if (got == 1 && (first == '\r' || first == '\n')) {
            echo("\n");
            buf[s.n++] = '\n';
            return s.n;
        }
        if (got == 1 && first == end_of_input) {
            if (s.n == 0) return 0;
            continue;
        }
        if (got == 1 && (first == backspace || first == del || is(first, keys.erase))) {
            if (s.n > 0) erase_last(s);
            continue;
        }
        if (got == 1 && (first == kill_line || is(first, keys.kill))) {
            while (s.n > 0) erase_last(s);
            continue;
        }
        if (got == 1 && (first == erase_word || is(first, keys.word_erase))) {
            while (s.n > 0 && is_space(buf[s.n - 1])) erase_last(s);
            while (s.n > 0 && !is_space(buf[s.n - 1])) erase_last(s);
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
        // Room is kept for the closing line break; beyond it, a character is refused, with the bell for
        // the first of a burst.
        if (s.n + got + 1 > s.capacity) {
            if (!s.rang) echo("\a");
            s.rang = true;
            continue;
        }
        for (std::size_t i = 0; i < got; ++i) buf[s.n + i] = key[i];
        draw(s, s.n, got);
        s.n += got;
        s.rang = false;
    }
}

} // namespace numeriad
