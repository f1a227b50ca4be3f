// A line as the Windows console's own line editor hands it over, read as the player sees it.
#pragma once

#include "console/utf8.hpp"

#include <cstddef>
#include <cstdint>

namespace numeriad::platform::line_forms {

// The console shows each character as it was typed, and the game reads it as it is seen: a full-width
// digit or sign, or any space, is its ASCII form (utf8::ascii_form), as the kit's own line editor reads
// it on a terminal. `line` holds n UTF-16 units; the half of a character beyond U+FFFF has no form.
template <class Unit>
constexpr void read_as_seen(Unit* line, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const auto unit = static_cast<std::uint32_t>(line[i]);
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        if (const char plain = utf8::ascii_form(unit); plain != 0) line[i] = static_cast<Unit>(plain);
    }
}

} // namespace numeriad::platform::line_forms
