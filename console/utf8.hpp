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

// Characters that take two columns on a terminal: Hangul, CJK, fullwidth forms and wide symbols.
inline constexpr range wide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Marks that combine with the character before them and take no column of their own.
inline constexpr range combining[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1160, 0x11FF}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0x302A, 0x302F},
    {0x3099, 0x309A}, {0xD7B0, 0xD7FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

// How many columns one character takes on a terminal: 2 for wide characters, 0 for combining marks.
constexpr std::size_t columns(const char* bytes, std::size_t n)
{
    const std::uint32_t code = decode(bytes, n);
    if (code == invalid) return 1;
    if (in(code, combining)) return 0;
    return in(code, wide) ? 2 : 1;
}

} // namespace numeriad::utf8
