// The line editor of asks typed at a terminal, over the kit's key reader.
#include "console/editor.hpp"

#include "console/input.hpp"
#include "console/platform.hpp"
#include "console/utf8.hpp"

namespace numeriad {
namespace {

void echo(std::string_view text) { platform::write(platform::text::echo, text.data(), text.size()); }

bool is_space(char c) { return c == ' ' || c == '\t'; }

// Takes back the last character of a line of n > 0 bytes from the screen, column by column; the length
// of the line without it.
std::size_t erase_last(const char* buf, std::size_t n)
{
    std::size_t at = n - 1;
    while (at > 0 && utf8::continuation(static_cast<unsigned char>(buf[at]))) --at;
    for (std::size_t w = utf8::columns(buf + at, n - at); w > 0; --w) echo("\b \b");
    return at;
}

} // namespace

std::size_t edit_line(char* buf, std::size_t capacity, std::string_view question)
{
    constexpr unsigned char backspace = 0x08;
    constexpr unsigned char del = 0x7F;
    constexpr unsigned char kill_line = 0x15; // Ctrl-U
    constexpr unsigned char end_of_input = 0x04; // Ctrl-D
    // A key of 0 is one the terminal has switched off.
    const platform::input& keys = input::described();
    const auto is = [](unsigned char key, unsigned char terminal_key) { return terminal_key != 0 && key == terminal_key; };
    std::size_t n = 0;
    for (platform::wait what = platform::wait::ask;; what = platform::wait::typing) {
        char key[16];
        const std::size_t got = input::read_key(key, sizeof key, what);
        if (got == 0) return 0;
        if (got == input::resumed) {
            echo("\n");
            echo(question);
            echo(std::string_view(buf, n));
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
            if (n > 0) n = erase_last(buf, n);
            continue;
        }
        if (got == 1 && (first == kill_line || is(first, keys.kill))) {
            while (n > 0) n = erase_last(buf, n);
            continue;
        }
        if (got == 1 && is(first, keys.word_erase)) {
            while (n > 0 && is_space(buf[n - 1])) n = erase_last(buf, n);
            while (n > 0 && !is_space(buf[n - 1])) n = erase_last(buf, n);
            continue;
        }
        // Room is kept for the closing line break; beyond it, a character is refused as a terminal does.
        if (!utf8::shows(key, got) || n + got + 1 > capacity) continue;
        for (std::size_t i = 0; i < got; ++i) buf[n++] = key[i];
        echo(std::string_view(key, got));
    }
}

} // namespace numeriad
