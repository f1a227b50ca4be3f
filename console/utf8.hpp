// UTF-8 helpers shared by the console rules and the platform layers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace numeriad::utf8 {

// How many bytes a character starting with this byte has (1 for a stray byte, which stands alone).
constexpr std::size_t length(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

constexpr bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

inline constexpr std::uint32_t invalid = 0xFFFFFFFFu;

// The code point of bytes that are exactly one well-formed character (no overlong form, no surrogate,
// nothing beyond U+10FFFF); `invalid` otherwise.
constexpr std::uint32_t decode(const char* bytes, std::size_t n)
{
    if (n == 0) return invalid;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (n == 1) return lead < 0x80 ? lead : invalid;
    if (length(lead) != n) return invalid;
    std::uint32_t code = lead & (0x7Fu >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (!continuation(b)) return invalid;
        code = (code << 6) | (b & 0x3Fu);
    }
    constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[n]) return invalid;
    if (code >= 0xD800 && code <= 0xDFFF) return invalid;
    if (code > 0x10FFFF) return invalid;
    return code;
}

struct range {
    std::uint32_t first;
    std::uint32_t last;
};

template <std::size_t N>
constexpr bool in(std::uint32_t code, const range (&ranges)[N])
{
    for (const range& r : ranges)
        if (code >= r.first && code <= r.last) return true;
    return false;
}

// Format characters (bidirectional overrides and marks, zero-width joiners, the byte order mark, tags),
// and the line and paragraph separators: they change how text around them shows, and show nothing.
inline constexpr range invisible[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},
    {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

// True when the bytes are exactly one character that shows: ASCII 0x20..0x7E, or a well-formed
// character that is not a control, a format character, a line or paragraph separator or a noncharacter.
constexpr bool shows(const char* bytes, std::size_t n)
{
    if (n == 1) return bytes[0] >= 0x20 && bytes[0] < 0x7F;
    const std::uint32_t code = decode(bytes, n);
    if (code == invalid) return false;
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return false;
    if ((code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFEu) == 0xFFFEu) return false;
    return !in(code, invisible);
}

#include "console/widths.inc"

// True when the code lies in one of the sorted, disjoint ranges.
template <std::size_t N>
constexpr bool in_sorted(std::uint32_t code, const range (&ranges)[N])
{
    std::size_t lo = 0;
    std::size_t hi = N;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (code < ranges[mid].first)
            hi = mid;
        else if (code > ranges[mid].last)
            lo = mid + 1;
        else
            return true;
    }
    return false;
}

// True when the bytes are one well-formed character that takes no column of its own: a combining mark,
// a format character, a line or paragraph separator, or a Hangul vowel or final that joins the syllable
// before it. Such a character changes what the one before it looks like, so it is never part of a number.
constexpr bool zero_width(const char* bytes, std::size_t n)
{
    const std::uint32_t code = decode(bytes, n);
    return code != invalid && in_sorted(code, zero_width_ranges);
}

// How many columns one character takes on a terminal: 2 for East Asian wide and full-width characters
// and emoji shown as emoji, 0 for the zero-width ones, 1 for the rest (and for bytes that are no character).
constexpr std::size_t columns(const char* bytes, std::size_t n)
{
    const std::uint32_t code = decode(bytes, n);
    if (code == invalid) return 1;
    if (in_sorted(code, zero_width_ranges)) return 0;
    return in_sorted(code, wide_ranges) ? 2 : 1;
}

// The ASCII character a typed character is read as, so what is read is what is seen: every Unicode space
// is a space, the full-width digits, plus and minus of an East Asian input method are their ASCII forms,
// and so is the minus sign U+2212. 0 for any other character (ASCII itself included).
constexpr char ascii_form(std::uint32_t code)
{
    if (code >= 0xFF10 && code <= 0xFF19) return static_cast<char>('0' + (code - 0xFF10));
    if (code == 0xFF0B) return '+';
    if (code == 0xFF0D || code == 0x2212) return '-';
    if (code >= 0x80 && in_sorted(code, space_ranges)) return ' ';
    return 0;
}

constexpr char ascii_form(const char* bytes, std::size_t n)
{
    const std::uint32_t code = decode(bytes, n);
    return code == invalid ? 0 : ascii_form(code);
}

} // namespace numeriad::utf8
