// The line editor of asks typed at a terminal: the console kit reads an answer key by key through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace numeriad {

// A place on the screen while a line is edited: rows down from the row the answer began on, and the
// column from the left edge. A column equal to the width is past the last one: that row is filled exactly.
struct cell {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    bool operator==(const cell&) const = default;
};

struct laid_out {
    cell end;           // where the cursor is after the text
    bool wrap_pending;  // the text filled its last row exactly: the terminal wraps at the next character
};

// The wrap rule, for every text the editor draws or reasons about: how text drawn from the cursor at
// `from` lies on a terminal `width` columns wide (0: the width is not known, and nothing wraps). A
// character that no longer fits on its row, a wide one at the last column too, is drawn from the left
// edge of the next row; one of no column never moves to a new row. When cells is not null, cells[i] is
// set to where the character whose first byte is text[i] is drawn; the other entries are left alone.
laid_out lay_out(cell from, std::string_view text, std::size_t width, cell* cells = nullptr);

// Reads one typed line into buf, echoing it as it is edited, and ends it with a line break. A
// printable character is echoed and kept: a full-width digit, plus or minus and every Unicode space as
// its ASCII form (what is read is what is seen), a character of no column (a combining mark, a joiner)
// never. Backspace takes back one whole character and the columns it took, from where it was drawn,
// across a wrapped row too (the editor knows the terminal's width and the column the question left the
// cursor at, and breaks a row itself where a character no longer fits); Ctrl-U or the terminal's kill key
// takes back the whole line, Ctrl-W or its word-erase key the last word and the blanks after it; escape sequences
// and other control keys are ignored; a character refused for want of room rings the bell. CR or LF ends
// the line. Returns the line's length, or 0 when the input ended (Ctrl-D on an empty line, or the
// terminal gone). After a stop and resume it shows the question (the last line written, with its line
// break when it had one) and the characters typed so far again, on a new line.
std::size_t edit_line(char* buf, std::size_t capacity, std::string_view question);

} // namespace numeriad
