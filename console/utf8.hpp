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

// True when the bytes are exactly one printable character: ASCII 0x20..0x7E, or a well-formed multi-byte
// character that is not a C1 control, a surrogate or beyond U+10FFFF.
constexpr bool printable(const char* bytes, std::size_t n)
{
    if (n == 0) return false;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (n == 1) return lead >= 0x20 && lead <= 0x7E;
    if (length(lead) != n) return false;
    std::uint32_t code = lead & (0x7Fu >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (!continuation(b)) return false;
        code = (code << 6) | (b & 0x3Fu);
    }
    constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[n]) return false;
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    if (code > 0x10FFFF) return false;
    return code >= 0xA0;
}

} // namespace numeriad::utf8
