// The line editor of asks typed at a terminal: the console kit reads an answer key by key through it.
#pragma once

#include <cstddef>
#include <string_view>

namespace numeriad {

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
