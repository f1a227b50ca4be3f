// The kit's character rules: columns on a terminal, the characters that take none, and what a typed
// character is read as.
#include "console/utf8.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace numeriad {
namespace {

// The UTF-8 bytes of one code point.
std::string encode(std::uint32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte keeps the high bits and each following byte carries six more: U+00E9
        // becomes C3 A9.
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+AC00 becomes EA B0 80: four bits, then six, then six.
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // U+1F680 becomes F0 9F 9A 80.
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Taking the array by reference keeps its length, so a table that grows is still checked to its
// end.
template <std::size_t N>
void expect_sorted_and_disjoint(const utf8::range (&ranges)[N], const char* name)
{
    for (std::size_t i = 0; i < N; ++i) {
        // Both ends belong to the range, so a single code point has first equal to last.
        EXPECT_LE(ranges[i].first, ranges[i].last) << name << " #" << i;
        if (i > 0) {
            // The + 1 demands a gap, not just order: 5..9 followed by 10..12 fails, because the
            // two should have been merged into 5..12.
            EXPECT_LT(ranges[i - 1].last + 1, ranges[i].first) << name << " #" << i << ": unmerged or unsorted";
        }
    }
}

TEST(Utf8, TheGeneratedTablesAreSortedAndDisjoint)
{
    // The lookups search them by halves.
    expect_sorted_and_disjoint(utf8::zero_width_ranges, "zero_width_ranges");
    expect_sorted_and_disjoint(utf8::wide_ranges, "wide_ranges");
    expect_sorted_and_disjoint(utf8::space_ranges, "space_ranges");
}

TEST(Utf8, ColumnsOnATerminal)
{
    struct width_case {
        std::uint32_t code;
        std::size_t columns;
        bool zero_width;
        const char* what;
    };
    // In these rows zero_width is true exactly where columns is 0. The two are separate functions,
    // so the loop checks both and a disagreement shows up under the row's description.
    const width_case cases[] = {
        {'5', 1, false, "an ASCII digit"},
        {0x00E9, 1, false, "e with acute, precomposed"},
        {0xAC00, 2, false, "Hangul syllable GA"},
        {0x3131, 2, false, "Hangul compatibility jamo KIYEOK"},
        {0x1100, 2, false, "Hangul choseong KIYEOK"},
        {0x1161, 0, true, "Hangul jungseong A joins the syllable before it"},
        {0x11A8, 0, true, "Hangul jongseong KIYEOK"},
        {0x4E00, 2, false, "CJK ideograph"},
        {0x3400, 2, false, "CJK extension A"},
        {0x2705, 2, false, "check mark button (emoji presentation)"},
        {0x26A1, 2, false, "high voltage"},
        {0x1F004, 2, false, "mahjong red dragon"},
        {0x1F6D1, 2, false, "stop sign"},
        {0x1F7E5, 2, false, "red square"},
        {0x1F680, 2, false, "rocket"},
        {0x1F1F0, 2, false, "regional indicator K"},
        {0x2764, 1, false, "heavy black heart: text presentation by default"},
        {0x2212, 1, false, "minus sign"},
        {0xFF11, 2, false, "full-width digit one"},
        {0xFF0D, 2, false, "full-width hyphen-minus"},
        {0x3000, 2, false, "ideographic space"},
        {0x00A0, 1, false, "no-break space"},
        {0x0301, 0, true, "combining acute accent (Mn)"},
        {0x20DD, 0, true, "combining enclosing circle (Me)"},
        {0xFE0F, 0, true, "variation selector 16"},
        {0x200B, 0, true, "zero width space (Cf)"},
        {0x200D, 0, true, "zero width joiner"},
        {0xFEFF, 0, true, "byte order mark"},
        {0x00AD, 0, true, "soft hyphen"},
        {0x2028, 0, true, "line separator"},
        {0xE0041, 0, true, "tag latin capital A"},
        {0x302A, 0, true, "ideographic tone mark: a mark, though East Asian wide"},
        // Noncharacters show nothing (below), but are counted like any character that is not wide.
        {0xFFFF, 1, false, "U+FFFF, a noncharacter"},
        {0x1FFFF, 1, false, "U+1FFFF, a noncharacter at the end of plane 1"},
        {0x1FFFD, 1, false, "U+1FFFD, unassigned in plane 1"},
    };
    for (const width_case& c : cases) {
        const std::string s = encode(c.code);
        EXPECT_EQ(utf8::columns(s.data(), s.size()), c.columns) << c.what;
        EXPECT_EQ(utf8::zero_width(s.data(), s.size()), c.zero_width) << c.what;
    }
    // Bytes that are no character stand for one column each and are not zero-width.
    for (const std::string& bad : {std::string("\xE0\x80\x80", 3), std::string("\xED\xA0\x80", 3), std::string("\xFF")}) {
        // The samples are an overlong form, an encoded surrogate and a byte that UTF-8 never uses.
        // The three-byte ones are expected to take one column as a whole, not one per byte.
        EXPECT_EQ(utf8::columns(bad.data(), bad.size()), 1u) << ::testing::PrintToString(bad);
        EXPECT_FALSE(utf8::zero_width(bad.data(), bad.size())) << ::testing::PrintToString(bad);
    }
}

TEST(Utf8, WhatShows)
{
    // What a pause echoes and an answer takes: a character that is seen, not one that is no character,
    // controls the terminal, or changes what text around it looks like.
    struct shows_case {
        std::uint32_t code;
        bool shows;
    };
    // Showing is not the same as having width: U+0301 takes no column yet shows, while U+FFFF
    // counts as one column yet does not. U+1FFFD is unassigned but shows, unlike the noncharacters
    // U+1FFFE and U+1FFFF right after it.
    const shows_case cases[] = {
        {'A', true},     {' ', true},      {'~', true},      {0xAC00, true},   {0x00A0, true},  {0x0301, true},
        {0x1FFFD, true}, {0x10FFFD, true}, {0x01, false},    {'\n', false},    {0x7F, false},   {0x85, false},
        {0x9F, false},   {0x200B, false},  {0x202E, false},  {0x2028, false},  {0xFEFF, false}, {0xFDD0, false},
        {0xFDEF, false}, {0xFFFE, false},  {0xFFFF, false},  {0x1FFFE, false}, {0x1FFFF, false}, {0x10FFFF, false},
        {0xE0041, false},
    };
    for (const shows_case& c : cases) {
        const std::string s = encode(c.code);
        EXPECT_EQ(utf8::shows(s.data(), s.size()), c.shows) << std::hex << "U+" << c.code;
    }
    // Written as raw bytes because they are not what encode() gives for a valid character: a
    // syllable cut after two bytes, an overlong zero, a surrogate, a value just past U+10FFFF, a
    // lone continuation byte and an impossible byte.
    for (const std::string& bad : {std::string("\xEA\xB0"), std::string("\xC0\x80"), std::string("\xED\xA0\x80"),
                                   std::string("\xF4\x90\x80\x80"), std::string("\x80"), std::string("\xFF")})
        EXPECT_FALSE(utf8::shows(bad.data(), bad.size())) << ::testing::PrintToString(bad);
}

TEST(Utf8, TypedCharactersReadAsTheirAsciiForms)
{
    struct form_case {
        std::uint32_t code;
        // Zero means there is no other ASCII form to use, not that the character is refused: '7'
        // gives 0 as well, so a caller must then keep the character it has.
        char ascii;
    };
    // The full-width digits are checked at both ends and inside, so U+FF15 must give '5'. U+0661
    // is a digit in another script and is not converted; U+200B is called a space but is not read
    // as one.
    const form_case cases[] = {
        {0xFF10, '0'}, {0xFF11, '1'}, {0xFF15, '5'}, {0xFF19, '9'}, {0xFF0B, '+'}, {0xFF0D, '-'}, {0x2212, '-'},
        {0x00A0, ' '}, {0x1680, ' '}, {0x2000, ' '}, {0x2007, ' '}, {0x200A, ' '}, {0x202F, ' '}, {0x205F, ' '},
        {0x3000, ' '},
        // Others are themselves: ASCII, look-alikes that are no digit or sign, and the invisible ones.
        {'7', 0}, {' ', 0}, {'-', 0}, {0xFF0E, 0}, {0xFF1A, 0}, {0x2010, 0}, {0x2013, 0}, {0x200B, 0}, {0xFEFF, 0},
        {0xAC00, 0}, {0x0661, 0},
    };
    for (const form_case& c : cases) {
        const std::string s = encode(c.code);
        EXPECT_EQ(utf8::ascii_form(s.data(), s.size()), c.ascii) << std::hex << "U+" << c.code;
    }
    // EF BC begins the full-width digits, as in EF BC 91 for U+FF11. With a length of 2 the last
    // byte is absent, and the result must be 0 rather than a guess from the first two.
    EXPECT_EQ(utf8::ascii_form("\xEF\xBC", 2), 0) << "a cut character";
}

} // namespace
} // namespace numeriad
