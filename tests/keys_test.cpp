// The kit's one key reader: bytes as reads hand them over, and the keys they make at a terminal and on a
// pipe; and pauses and asks over a pipe whose reads split keys and lines.
#include "console/input.hpp"
#include "tests/scripted.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace numeriad {
namespace {

using reads = std::vector<std::string>;
using keys = std::vector<std::string>;

// Every key the reader makes of the reads, until the input ends.
keys keys_of(const reads& given, bool terminal, std::size_t capacity = 16)
{
    scripted::begin_reads(given, terminal);
    keys made;
    for (;;) {
        char buf[64];
        const std::size_t n = input::read_key(buf, capacity, platform::wait::pause);
        if (n == 0) return made;
        made.emplace_back(buf, n);
    }
}

// Each byte a read of its own.
reads bytewise(const std::string& text)
{
    reads split;
    for (const char c : text) split.emplace_back(1, c);
    return split;
}

struct key_case {
    const char* what;
    reads given;
    keys terminal;  // the keys at a terminal
    keys pipe;      // the keys on a pipe: characters only
};

const std::string hangul = "\xea\xb0\x80"; // 가

const key_case key_cases[] = {
    {"Hangul in one read", {hangul}, {hangul}, {hangul}},
    {"Hangul, its lead byte apart", {"\xea", "\xb0\x80"}, {hangul}, {hangul}},
    {"Hangul, its last byte apart", {"\xea\xb0", "\x80"}, {hangul}, {hangul}},
    {"a four-byte character", {"\xf0\x9f", "\x98", "\x80"}, {"\xf0\x9f\x98\x80"}, {"\xf0\x9f\x98\x80"}},
    {"ESC ESC", {"\x1b\x1b"}, {"\x1b", "\x1b"}, {"\x1b", "\x1b"}},
    {"ESC and Hangul: Alt and one character", {"\x1b" + hangul}, {"\x1b" + hangul}, {"\x1b", hangul}},
    {"ESC alone, nothing after it in time", {"\x1b", "", "a"}, {"\x1b", "a"}, {"\x1b", "a"}},
    {"an arrow", {"\x1b[A"}, {"\x1b[A"}, {"\x1b", "[", "A"}},
    {"CSI with parameters", {"\x1b[1;5C", "x"}, {"\x1b[1;5C", "x"}, {"\x1b", "[", "1", ";", "5", "C", "x"}},
    {"CSI split across reads", {"\x1b[", "15", "~"}, {"\x1b[15~"}, {"\x1b", "[", "1", "5", "~"}},
    {"SS3", {"\x1bOP", "q"}, {"\x1bOP", "q"}, {"\x1b", "O", "P", "q"}},
    {"CSI broken by a control byte", {"\x1b[1\r"}, {"\x1b[1", "\r"}, {"\x1b", "[", "1", "\r"}},
    {"OSC to BEL", {"\x1b]0;title\x07z"}, {"\x1b]0;title\x07", "z"}, {}},
    {"OSC to ST", {"\x1b]0;t\x1b\\z"}, {"\x1b]0;t\x1b\\", "z"}, {}},
    {"DCS to ST, split", {"\x1bP1$r", "q\x1b", "\\"}, {"\x1bP1$rq\x1b\\"}, {}},
    {"DCS to BEL", {"\x1bPab\x07"}, {"\x1bPab\x07"}, {}},
    {"Alt and a letter", {"\x1bx"}, {"\x1bx"}, {"\x1b", "x"}},
    {"Alt-Enter and Alt-Backspace", {"\x1b\r\x1b\x7f"}, {"\x1b\r", "\x1b\x7f"}, {"\x1b", "\r", "\x1b", "\x7f"}},
    {"Alt-\\: ESC and a backslash", {"\x1b\\z"}, {"\x1b\\", "z"}, {"\x1b", "\\", "z"}},
    {"CSI with a private marker ?", {"\x1b[?25hz"}, {"\x1b[?25h", "z"}, {"\x1b", "[", "?", "2", "5", "h", "z"}},
    {"CSI with a private marker <", {"\x1b[<0;12;7mz"}, {"\x1b[<0;12;7m", "z"}, {}},
    {"CSI with an intermediate", {"\x1b[?2004;1$yz"}, {"\x1b[?2004;1$y", "z"}, {}},
    {"CSI with a parameter after its intermediate", {"\x1b[1$2yz"}, {"\x1b[1$2y", "z"}, {}},
    {"CSI broken by another ESC", {"\x1b[1\x1b[A"}, {"\x1b[1", "\x1b[A"}, {}},
    {"CSI broken by DEL", {"\x1b[1\x7f"}, {"\x1b[1", "\x7f"}, {}},
    {"CSI broken by a byte above ASCII", {"\x1b[1" + hangul}, {"\x1b[1", hangul}, {}},
    {"SS3 with a modifier", {"\x1bO5Pz"}, {"\x1bO5P", "z"}, {}},
    // Alt and a space or a sign is one key of two bytes: what follows within the wait is a key of its own.
    {"Alt and a sign, then keys", {"\x1b(Bz"}, {"\x1b(", "B", "z"}, {"\x1b", "(", "B", "z"}},
    {"Alt and a space, then a digit", {"\x1b 5"}, {"\x1b ", "5"}, {"\x1b", " ", "5"}},
    {"Alt-Space, nothing after it in time", {"\x1b ", "", "a"}, {"\x1b ", "a"}, {"\x1b", " ", "a"}},
    {"ESC and an intermediate broken by a control byte", {"\x1b \r"}, {"\x1b ", "\r"}, {}},
    {"APC to ST", {"\x1b_Gi=1;OK\x1b\\z"}, {"\x1b_Gi=1;OK\x1b\\", "z"}, {}},
    {"PM to ST", {"\x1b^note\x1b\\z"}, {"\x1b^note\x1b\\", "z"}, {}},
    {"SOS to ST, through a BEL", {"\x1bXa\x07" "b\x1b\\z"}, {"\x1bXa\x07" "b\x1b\\", "z"}, {}},
    {"OSC with Hangul, to BEL", {"\x1b]2;" + hangul + "\x07z"}, {"\x1b]2;" + hangul + "\x07", "z"}, {}},
    {"OSC cut off by another sequence", {"\x1b]0;t\x1b[Az"}, {"\x1b]0;t\x1b[A", "z"}, {}},
    {"OSC cut off by Esc", {"\x1b]0;t\x1b\x1bz"}, {"\x1b]0;t\x1b", "\x1bz"}, {}},
    {"a stray continuation byte", {"\x80" "a"}, {"\x80", "a"}, {"\x80", "a"}},
    {"a lead byte that nothing continues", {"\xea" "a"}, {"\xea", "a"}, {"\xea", "a"}},
    {"a lead byte and a control byte", {"\xea\x01"}, {"\xea", "\x01"}, {"\xea", "\x01"}},
    {"a lead byte and a line break", {"\xea\n" "a"}, {"\xea", "\n", "a"}, {"\xea", "\n", "a"}},
    {"a lead byte broken by ESC", {"\xea\x1bx"}, {"\xea", "\x1bx"}, {"\xea", "\x1b", "x"}},
    {"a lead byte broken after one continuation", {"\xea\xb0" "a"}, {"\xea\xb0", "a"}, {"\xea\xb0", "a"}},
    {"bytes no character starts with", {"\xc0\xff"}, {"\xc0", "\xff"}, {"\xc0", "\xff"}},
    {"Hangul cut off by the end of input", {"\xea\xb0"}, {"\xea\xb0"}, {"\xea\xb0"}},
    {"a CSI cut off by the end of input", {"\x1b[1;"}, {"\x1b[1;"}, {"\x1b", "[", "1", ";"}},
    {"an OSC cut off by the end of input", {"\x1b]0;ti"}, {"\x1b]0;ti"}, {}},
    // At a terminal a line break is one key however it comes: CR, LF, CR LF, LF CR or CR NUL.
    {"CR LF", {"\r\na"}, {"\r", "a"}, {}},
    {"LF CR", {"\n\ra"}, {"\n", "a"}, {}},
    {"CR NUL", {std::string("\r\0a", 3)}, {"\r", "a"}, {}},
    {"CR LF, the LF after a wait", {"\r", "", "\n", "a"}, {"\r", "a"}, {}},
    {"CR CR: two breaks", {"\r\r"}, {"\r", "\r"}, {}},
    {"CR LF CR LF: two breaks", {"\r\n\r\n"}, {"\r", "\r"}, {}},
    {"LF LF: two breaks", {"\n\n"}, {"\n", "\n"}, {}},
    {"NUL alone is a key", {std::string("a\0", 2)}, {"a", std::string(1, '\0')}, {}},
};

TEST(Keys, BytesMakeKeys)
{
    for (const key_case& c : key_cases) {
        EXPECT_EQ(keys_of(c.given, true), c.terminal) << c.what << ", at a terminal";
        if (!c.pipe.empty()) {
            EXPECT_EQ(keys_of(c.given, false), c.pipe) << c.what << ", on a pipe";
        }
    }
}

TEST(Keys, HangulSplitAtEveryByteIsOneKey)
{
    const std::string text = "a" + hangul + "\xed\x9e\xa3" + "b"; // a가힣b
    const keys whole = {"a", hangul, "\xed\x9e\xa3", "b"};
    for (const bool terminal : {true, false}) {
        EXPECT_EQ(keys_of(bytewise(text), terminal), whole) << "terminal " << terminal;
        for (std::size_t cut = 1; cut < text.size(); ++cut)
            EXPECT_EQ(keys_of({text.substr(0, cut), text.substr(cut)}, terminal), whole)
                << "cut at " << cut << ", terminal " << terminal;
    }
}

TEST(Keys, ALongKeyIsTruncatedAndReadToItsEnd)
{
    const std::string title = "\x1b]0;" + std::string(40, 't') + "\x07";
    EXPECT_EQ(keys_of({title + "k"}, true, 16), (keys{title.substr(0, 16), "k"}));
    EXPECT_EQ(keys_of({"\x1b[" + std::string(30, '1') + "~", "k"}, true, 8), (keys{"\x1b[111111", "k"}));
}

TEST(PipedInput, AHangulKeySplitAcrossTwoReadsIsEchoedWhole)
{
    scripted::begin_reads({"\xea\xb0", "\x80\n"}, false);
    ASSERT_TRUE(scripted::finishes([] {
        pause();
        pause();
    }));
    EXPECT_EQ(scripted::output(), hangul);
}

TEST(PipedInput, KeysAndLinesShareOneStreamSplitAnywhere)
{
    // A pause, an ask of two numbers on one line, a pause, an ask: as a pipe hands them, in one read or
    // split at every byte.
    const std::string text = hangul + "12 -3\n" + "x" + "7\n";
    for (const reads& given : {reads{text}, bytewise(text)}) {
        scripted::begin_reads(given, false);
        answer a;
        answer b;
        answer c;
        ASSERT_TRUE(scripted::finishes([&] {
            show("q");
            pause();
            ask(a);
            ask(b);
            pause();
            ask(c);
        }));
        EXPECT_EQ(a, 12);
        EXPECT_EQ(b, -3);
        EXPECT_EQ(c, 7);
        EXPECT_EQ(scripted::output(), "q\n" + hangul + "x");
    }
}

TEST(PipedInput, OutputWaitsUntilAReadWouldBlock)
{
    // Everything in the first read: after it the game never waits, so its output is one write.
    scripted::begin_reads({"\n\n5\n"}, false);
    answer a;
    ASSERT_TRUE(scripted::finishes([&] {
        pause();
        show("one");
        pause();
        show("two");
        ask(a);
        show("three");
    }));
    EXPECT_EQ(scripted::writes(), 1u);
    EXPECT_EQ(scripted::output(), "one\ntwo\nthree\n");
    // One read per key: each wait finds nothing buffered, so what it shows is written first.
    scripted::begin_reads({"\n", "\n"}, false);
    ASSERT_TRUE(scripted::finishes([] {
        show("one");
        pause();
        show("two");
        pause();
        show("three");
    }));
    EXPECT_EQ(scripted::writes(), 3u);
}

TEST(TerminalInput, ALineBreakOfTwoBytesNeverAnswersThePauseAfterIt)
{
    // A sum pasted with its CR LF (or CR NUL, or typed LF CR): the victory pause after it still waits.
    for (const std::string& pasted : {std::string("104\r\n"), std::string("104\r\0", 5), std::string("104\n\r")}) {
        for (const bool then_key : {false, true}) {
            scripted::begin_terminal(pasted + (then_key ? "k" : ""));
            answer a;
            const bool finished = scripted::finishes([&] {
                ask(a);
                show("이겼다!");
                pause();
            });
            EXPECT_EQ(finished, then_key) << ::testing::PrintToString(pasted);
            EXPECT_EQ(a, 104);
            EXPECT_EQ(scripted::output(), "이겼다!\n" + std::string(then_key ? "k" : "\n")) << ::testing::PrintToString(pasted);
        }
    }
}

TEST(TerminalInput, KeysTypedAheadOfAnAskAreDropped)
{
    // Typed during the pause, after its key: "9" and Enter. The terminal's queue is dropped when the ask
    // begins, and the input then ends.
    scripted::begin_reads({"k9\r"}, true);
    answer a;
    EXPECT_FALSE(scripted::finishes([&] {
        pause();
        ask(a);
    }));
    EXPECT_FALSE(a.has_value()) << "the keys pressed at the pause never reach the answer";
}

} // namespace
} // namespace numeriad
