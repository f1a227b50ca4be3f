// The line editor of asks on a terminal, over the scripted terminal: typed keys, the line the ask
// receives, and what is echoed.
#include "console/editor.hpp"
#include "tests/scripted.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace numeriad {

void PrintTo(const cell& c, std::ostream* os) { *os << "(" << c.row << ", " << c.col << ")"; }

namespace {

using namespace std::string_literals;
using scripted::stop_and_resume;

TEST(WrapRule, WhereEachCharacterIsDrawnAndWhereTheCursorEnds)
{
    struct layout_case {
        const char* what;
        cell from;
        std::string text;
        std::size_t width;
        std::vector<cell> cells; // one for each character, in order
        cell end;
        bool wrap_pending;
    };
    const layout_case cases[] = {
        {"a row filled exactly", {0, 8}, "12", 10, {{0, 8}, {0, 9}}, {0, 10}, true},
        {"the next character wraps", {0, 8}, "123", 10, {{0, 8}, {0, 9}, {1, 0}}, {1, 1}, false},
        {"a pending wrap with nothing drawn: what Backspace asks", {2, 10}, "", 10, {}, {2, 10}, true},
        {"a wide character at the last column", {0, 9}, "가", 10, {{1, 0}}, {1, 2}, false},
        {"a wide character filling the row", {0, 8}, "가", 10, {{0, 8}}, {0, 10}, true},
        {"wide characters a column short of the edge", {0, 0}, "가나다라", 5,
         {{0, 0}, {0, 2}, {1, 0}, {1, 2}}, {1, 4}, false},
        {"a prompt that ends at the last column", {0, 0}, "abcdefghij", 10,
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}}, {0, 10}, true},
        {"and the answer after it", {0, 10}, "1", 10, {{1, 0}}, {1, 1}, false},
        {"a character of no column stays at a pending wrap", {0, 10}, "\xcc\x81", 10, {{0, 10}}, {0, 10}, true},
        {"a byte that is no character takes a column", {0, 9}, "\xff" "1", 10, {{0, 9}, {1, 0}}, {1, 1}, false},
        {"width 0: nothing wraps", {0, 9}, "1가23", 0, {{0, 9}, {0, 10}, {0, 12}, {0, 13}}, {0, 14}, false},
    };
    for (const layout_case& c : cases) {
        constexpr cell untouched{99, 99};
        std::vector<cell> cells(c.text.size(), untouched);
        const laid_out got = lay_out(c.from, c.text, c.width, cells.data());
        std::vector<cell> drawn;
        for (const cell& at : cells)
            if (at != untouched) drawn.push_back(at);
        EXPECT_EQ(drawn, c.cells) << c.what;
        EXPECT_EQ(got.end, c.end) << c.what;
        EXPECT_EQ(got.wrap_pending, c.wrap_pending) << c.what;
        EXPECT_EQ(lay_out(c.from, c.text, c.width).end, c.end) << c.what << ", without the cells";
    }
}

struct edit {
    std::string typed;
    std::string line;   // what the ask receives; empty for the end of input
    std::string echoed;
};

TEST(LineEditor, TypedKeysMakeTheLine)
{
    const std::string resume(stop_and_resume);
    const edit edits[] = {
        {"12\r", "12\n", "12\n"},
        {"12\n", "12\n", "12\n"},                                     // LF ends a line as CR does
        {"-5 7\r", "-5 7\n", "-5 7\n"},                               // what follows the number stays on the line
        {"가\x7f" "1\r", "1\n", "가\b \b\b \b1\n"},                    // Backspace: one whole character, two columns
        {"1가나\x08\r", "1가\n", "1가나\b \b\b \b\n"},                 // ^H erases as DEL does
        {"\x7f\x7f" "3\r", "3\n", "3\n"},                             // nothing to erase on an empty line
        {"12가\x15" "3\r", "3\n", "12가\b \b\b \b\b \b\b \b3\n"},      // Ctrl-U erases the whole line
        {"12 ab\x17" "3\r", "12 3\n", "12 ab\b \b\b \b3\n"},                // the word-erase key: the last word
        {"1 2  \x17\r", "1 \n", "1 2  \b \b\b \b\b \b\n"},                  // and the blanks after it
        {"\x1b[D1\x1b[A\x1b[1;5C\x1bOP\r", "1\n", "1\n"},             // arrows and function keys are ignored
        {"\x01\t2\x1b\x7f\r", "2\n", "2\n"},                            // other control keys, Alt+Backspace
        {"\xc0\xe2\x80\xae" "4\r", "4\n", "4\n"},                     // bytes that are no character, a bidi override
        {"1\x04\r", "1\n", "1\n"},                                    // Ctrl-D on a line that is not empty
        {"\x04", "", ""},                                             // Ctrl-D on an empty line: the end of input
        {"12", "", "12"},                                             // the terminal gone before Enter
        {"1" + resume + "2\r", "12\n", "1\n예...1 아니요...0\n12\n"},    // resumed: the question and the line again
    };
    for (const edit& e : edits) {
        scripted::begin_terminal(e.typed);
        char buf[64];
        const std::size_t n = edit_line(buf, sizeof buf, "예...1 아니요...0\n");
        EXPECT_EQ(std::string(buf, n), e.line) << ::testing::PrintToString(e.typed);
        EXPECT_EQ(scripted::echoed(), e.echoed) << ::testing::PrintToString(e.typed);
        EXPECT_EQ(scripted::output(), "") << "the echo is not the game's output";
    }
}

TEST(LineEditor, ALineAtCapacityRefusesMoreCharacters)
{
    // Room is kept for the line break; a character that does not fit whole is refused. The bell rings for
    // the first of a burst of refused keys, and again only once a key has been taken or taken back.
    const edit edits[] = {
        {"12345\r", "123\n", "123\a\n"},
        {std::string(10000, '7') + "\r", "777\n", "777\a\n"},              // a long paste: one bell
        {"12가\r", "12\n", "12\a\n"},
        {"1234\x7f" "5\r", "125\n", "123\a\b \b5\n"},
        {"1234\x1b[A\x01" "5\r", "123\n", "123\a\n"},                     // ignored keys end no burst
        {"12345\x7f" "45\r", "124\n", "123\a\b \b4\a\n"},                  // a key taken back ends it
        {"1234\x15" "5678\r", "567\n", "123\a\b \b\b \b\b \b567\a\n"},       // and so does Ctrl-U
        {"1234\x17" "5678\r", "567\n", "123\a\b \b\b \b\b \b567\a\n"},       // and Ctrl-W
    };
    for (const edit& e : edits) {
        scripted::begin_terminal(e.typed);
        char buf[4];
        const std::size_t n = edit_line(buf, sizeof buf, "");
        EXPECT_EQ(std::string(buf, n), e.line) << ::testing::PrintToString(e.typed.substr(0, 16));
        EXPECT_EQ(scripted::echoed(), e.echoed) << ::testing::PrintToString(e.typed.substr(0, 16));
    }
    // Each line begins without a burst: the second line's first refused key rings too.
    scripted::begin_terminal("1234\r5678\r");
    char buf[4];
    EXPECT_EQ(std::string(buf, edit_line(buf, sizeof buf, "")), "123\n");
    EXPECT_EQ(std::string(buf, edit_line(buf, sizeof buf, "")), "567\n");
    EXPECT_EQ(scripted::echoed(), "123\a\n567\a\n");
}

TEST(LineEditor, WhatIsReadIsWhatIsSeen)
{
    // Columns from the Unicode data; characters of no column refused; full-width digits and signs and
    // every space read (and shown) as their ASCII forms.
    const edit edits[] = {
        {"\xf0\x9f\x9f\xa5\x7f" "1\r", "1\n", "\xf0\x9f\x9f\xa5\b \b\b \b1\n"},   // U+1F7E5: two columns
        {"\xe2\x9c\x85\x7f" "2\r", "2\n", "\xe2\x9c\x85\b \b\b \b2\n"},           // U+2705
        {"\xf0\x9f\x9a\x80\x7f" "3\r", "3\n", "\xf0\x9f\x9a\x80\b \b\b \b3\n"},   // U+1F680
        {"0\xcc\x81\x7f" "4\r", "4\n", "0\b \b4\n"},                          // U+0301 after a digit: refused
        {"\xcc\x81" "39\r", "39\n", "39\n"},                                    // and before one
        {"1\xe2\x80\x8d" "2\r", "12\n", "12\n"},                                // a zero-width joiner
        {"\xef\xbc\x91\xef\xbc\x92\r", "12\n", "12\n"},                         // full-width 12
        {"\xef\xbc\x8d\xef\xbc\x95\r", "-5\n", "-5\n"},                         // full-width minus, 5
        {"\xe2\x88\x92" "7\r", "-7\n", "-7\n"},                                 // U+2212 minus sign
        {"\xef\xbc\x8b" "8\r", "+8\n", "+8\n"},                                 // full-width plus
        {"1\xc2\xa0" "2\xe3\x80\x80" "3\r", "1 2 3\n", "1 2 3\n"},                // NBSP, ideographic space
    };
    for (const edit& e : edits) {
        scripted::begin_terminal(e.typed);
        char buf[64];
        const std::size_t n = edit_line(buf, sizeof buf, "");
        EXPECT_EQ(std::string(buf, n), e.line) << ::testing::PrintToString(e.typed);
        EXPECT_EQ(scripted::echoed(), e.echoed) << ::testing::PrintToString(e.typed);
    }
}

TEST(LineEditor, BackspaceAcrossAWrappedLineLandsWhereTheScreenSays)
{
    // A terminal of 10 columns; the answer starts where the question left the cursor. The editor breaks
    // the row itself where a character no longer fits (a wide one at the last column too), and goes back
    // up a row by moving the cursor, where ^H would stop at the left edge.
    struct wrap_case {
        std::string question;
        std::string typed;
        std::string line;
        std::string echoed;
    };
    const wrap_case cases[] = {
        {"abcdefgh", "123\r", "123\n", "12\r\n3\n"},
        {"abcdefgh", "123\x7f\x7f\x7f" "4\r", "4\n", "12\r\n3\b \b\r\x1b[1A\x1b[9C\x1b[K\b \b4\n"},
        {"abcdefghi", "가\x7f" "5\r", "5\n", "\r\n가\b \b\b \b5\n"},          // a wide one at the last column
        {"Q\nabcdefghi", "1가\x15" "6\r", "6\n", "1\r\n가\b \b\b \b\r\x1b[1A\x1b[9C\x1b[K6\n"},
        {"", "12345678901\x17\r", "\n", "1234567890\r\n1\b \b\r\x1b[1A\x1b[9C\x1b[K\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b\n"},
        {"abcdefgh", "12\r", "12\n", "12\n"},                                     // a row filled exactly
        {"abcdefgh", "12\x7f" "3\r", "13\n", "12\r\x1b[9C\x1b[K3\n"},                // Backspace at its pending wrap
        {"abcdefgh", "가\x7f\r", "\n", "가\r\x1b[8C\x1b[K\n"},                       // filled by a wide one
        {"abcdefghij", "1\x7f" "2\r", "2\n", "\r\n1\b \b2\n"},                      // a question that fills it
    };
    for (const wrap_case& c : cases) {
        scripted::begin_terminal(c.typed);
        scripted::set_columns(10);
        char buf[64];
        const std::size_t n = edit_line(buf, sizeof buf, c.question);
        EXPECT_EQ(std::string(buf, n), c.line) << ::testing::PrintToString(c.typed);
        EXPECT_EQ(scripted::echoed(), c.echoed) << ::testing::PrintToString(c.typed);
    }
}

TEST(LineEditor, AKeyTheTerminalSwitchedOffIsNoEditingKey)
{
    // A switched-off key is reported as 0; NUL typed there is a control key like any other: it neither
    // edits the line nor goes into it.
    struct off_case {
        scripted::terminal_keys own;
        std::string typed;
        std::string line;
        std::string echoed;
    };
    const off_case cases[] = {
        {{.erase = 0}, "12\0" "3\x7f\r"s, "12\n", "123\b \b\n"},   // DEL still erases
        {{.kill = 0}, "12\0" "3\x15\r"s, "\n", "123\b \b\b \b\b \b\n"},
        {{.word_erase = 0}, "1 2\0" "3\x17\r"s, "1 \n", "1 23\b \b\b \b\n"},
        {{0, 0, 0}, "\0" "1\0\0" "2\r"s, "12\n", "12\n"},
    };
    for (const off_case& c : cases) {
        scripted::begin_terminal(c.typed, c.own);
        char buf[64];
        const std::size_t n = edit_line(buf, sizeof buf, "");
        EXPECT_EQ(std::string(buf, n), c.line) << ::testing::PrintToString(c.typed);
        EXPECT_EQ(scripted::echoed(), c.echoed) << ::testing::PrintToString(c.typed);
    }
}

TEST(LineEditor, AsksAtATerminalReadThroughTheEditor)
{
    // A pause takes one key; the next ask drops what was typed ahead for pauses, then edits its line;
    // an ask right after an ask drops nothing, and the rest of a line answers the next ask.
    scripted::begin_terminal("k12 -3\r");
    std::int32_t a = 0;
    std::int32_t b = 0;
    ASSERT_TRUE(scripted::finishes([&] {
        show("Q?");
        pause();
        ask(a);
        ask(b);
    }));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, -3);
    EXPECT_EQ(scripted::transcript(), "Q?\n[pause][drop]k[ask]");
    EXPECT_EQ(scripted::echoed(), "12 -3\n");
}

TEST(LineEditor, CtrlDEndsTheGameAtAnAskButIsAKeyAtAPause)
{
    scripted::begin_terminal("\x04\x04");
    std::int32_t x = 7;
    EXPECT_FALSE(scripted::finishes([&] {
        show("Q?");
        pause();
        ask(x);
    }));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(scripted::output(), "Q?\n\n");
    EXPECT_EQ(scripted::keys_left(), 0u);
}

TEST(LineEditor, AResumeShowsTheQuestionAsItStood)
{
    // The question is the last line written, with its line break when it had one.
    for (const bool line_break : {true, false}) {
        scripted::begin_terminal("4" + std::string(stop_and_resume) + "2\r");
        std::int32_t x = 0;
        ASSERT_TRUE(scripted::finishes([&] {
            show("37 + 5 = ?!");
            print(line_break ? "답:\n" : "답: ");
            ask(x);
        }));
        EXPECT_EQ(x, 42);
        EXPECT_EQ(scripted::echoed(), line_break ? "4\n답:\n42\n" : "4\n답: 42\n");
    }
}

TEST(LineEditor, AResumeShowsALongQuestionInWholeCharacters)
{
    // 100 Hangul characters (300 bytes) come back whole; of 400 (1,200 bytes), the end, from the first
    // byte of a character.
    for (const std::size_t count : {std::size_t{100}, std::size_t{400}}) {
        std::string long_line;
        for (std::size_t i = 0; i < count; ++i) long_line += "가";
        long_line += " 답: ";
        scripted::begin_terminal("4" + std::string(stop_and_resume) + "2\r");
        std::int32_t x = 0;
        ASSERT_TRUE(scripted::finishes([&] {
            print(long_line);
            ask(x);
        }));
        EXPECT_EQ(x, 42);
        const std::string& echoed = scripted::echoed();
        ASSERT_TRUE(echoed.starts_with("4\n") && echoed.ends_with(" 답: 42\n")) << count;
        const std::string shown = echoed.substr(2, echoed.size() - 2 - 3);
        if (count == 100) {
            EXPECT_EQ(shown, long_line);
        } else {
            EXPECT_TRUE(long_line.ends_with(shown)) << count;
            EXPECT_GE(shown.size(), 1000u);
            EXPECT_EQ(shown.rfind("가", 0), 0u) << "starts with a whole character";
        }
    }
}

} // namespace
} // namespace numeriad
