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
    {"CSI with a private marker <", {"\x1b[<1uz"}, {"\x1b[<1u", "z"}, {}},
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
    // Reports a terminal sends on its own are read whole and are no keys; on a pipe they are characters.
    {"focus in and out between keys", {"a\x1b[Ib\x1b[Oc"}, {"a", "b", "c"}, {"a", "\x1b", "[", "I", "b", "\x1b", "[", "O", "c"}},
    {"an X10 mouse report", {"\x1b[M !!z"}, {"z"}, {"\x1b", "[", "M", " ", "!", "!", "z"}},
    {"an X10 mouse report of digits and a break", {"\x1b[M5\r9z"}, {"z"}, {"\x1b", "[", "M", "5", "\r", "9", "z"}},
    {"an X10 mouse report of bytes above ASCII and NUL", {std::string("\x1b[M\xff\x80\0z", 7)}, {"z"}, {}},
    {"an X10 mouse report of ESC bytes", {"\x1b[M\x1b\x1b\x1bz"}, {"z"}, {}},
    {"an X10 mouse report split across reads", {"\x1b[", "M", " ", "!!", "z"}, {"z"}, {}},
    {"an X10 mouse report cut off", {"\x1b[M a", "", "z"}, {"\x1b[M a", "z"}, {}},
    {"SGR mouse, pressed and released", {"\x1b[<0;12;7M\x1b[<0;12;7mz"}, {"z"}, {}},
    {"SGR mouse longer than a key", {"\x1b[<35;1234;567Mz"}, {"z"}, {}},
    {"SGR mouse cut off by a control byte, then one whole", {"\x1b[<0;1\r\x1b[<0;1;1M"}, {"\x1b[<0;1", "\r"}, {}},
    {"urxvt mouse", {"\x1b[32;10;5Mz"}, {"z"}, {}},
    {"paste markers around text", {"\x1b[200~12\x1b[201~z"}, {"1", "2", "z"}, {"\x1b", "[", "2", "0", "0", "~", "1", "2", "\x1b", "[", "2", "0", "1", "~", "z"}},
    {"a function key beside a paste marker", {"\x1b[202~\x1b[201~\x1b[20~"}, {"\x1b[202~", "\x1b[20~"}, {}},
    {"a cursor position report", {"\x1b[24;80Rz"}, {"z"}, {}},
    {"DEC's cursor position report", {"\x1b[?24;80;1Rz"}, {"z"}, {}},
    {"Shift-F3, then a report at row 1", {"\x1b[1;2R\x1b[1;1R\x1b[1;17Rz"}, {"\x1b[1;2R", "z"}, {}},
    {"primary and secondary device attributes", {"\x1b[?62;22c\x1b[>1;10;0cz"}, {"z"}, {}},
    {"reports one after another, then a key", {"\x1b[I\x1b[<0;1;1M\x1b[M !!\x1b[200~\x1b[201~\x1b[Ok"}, {"k"}, {}},
    {"a report, then the end of input", {"\x1b[O"}, {}, {"\x1b", "[", "O"}},
    // At a terminal a byte 0x80..0xBF that no character has begun is a C1 control.
    {"an 8-bit CSI", {"\x9b" "A" "z"}, {"\x9b" "A", "z"}, {"\x9b", "A", "z"}},
    {"an 8-bit CSI with parameters, split", {"\x9b" "1;", "5C"}, {"\x9b" "1;5C"}, {"\x9b", "1", ";", "5", "C"}},
    {"an 8-bit CSI cut off by Hangul", {"\x9b" "1" + hangul}, {"\x9b" "1", hangul}, {}},
    {"8-bit reports", {"\x9bI\x9b<0;3;4m\x9bM !!\x9b" "200~z"}, {"z"}, {}},
    {"an 8-bit SS3", {"\x8fPz"}, {"\x8fP", "z"}, {"\x8f", "P", "z"}},
    {"SS3 M is keypad Enter, no mouse report", {"\x8fM !\x1bOM!"}, {"\x8fM", " ", "!", "\x1bOM", "!"}, {}},
    {"an 8-bit OSC to the 8-bit ST", {"\x9d" "0;t\x9cz"}, {"\x9d" "0;t\x9c", "z"}, {"\x9d", "0", ";", "t", "\x9c", "z"}},
    {"an 8-bit OSC to BEL and to ST", {"\x9d" "0;t\x07\x9d" "1;u\x1b\\z"}, {"\x9d" "0;t\x07", "\x9d" "1;u\x1b\\", "z"}, {}},
    {"an 8-bit DCS to the 8-bit ST, split", {"\x90" "1$r", "q", "\x9c" "z"}, {"\x90" "1$rq\x9c", "z"}, {}},
    {"an 8-bit APC through a BEL", {"\x9fGi=1\x07;OK\x9cz"}, {"\x9fGi=1\x07;OK\x9c", "z"}, {}},
    {"an 8-bit PM and SOS", {"\x9e" "a\x9c\x98" "b\x1b\\z"}, {"\x9e" "a\x9c", "\x98" "b\x1b\\", "z"}, {}},
    {"an 8-bit string cut off by a sequence", {"\x9d" "0;t\x1b[Az"}, {"\x9d" "0;t\x1b[A", "z"}, {}},
    {"ST alone is a key, then an 8-bit CSI", {"\x9c\x9b" "A"}, {"\x9c", "\x9b" "A"}, {"\x9c", "\x9b", "A"}},
    {"a character whose continuation is CSI's byte", {"\xe2\x9b\x94\x9b" "A"}, {"\xe2\x9b\x94", "\x9b" "A"}, {"\xe2\x9b\x94", "\x9b", "A"}},
    {"an OSC begun by ESC holds a continuation like ST's", {"\x1b]2;\xea\xb2\x9c\x07\x9b" "A"}, {"\x1b]2;\xea\xb2\x9c\x07", "\x9b" "A"}, {}},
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

TEST(TerminalInput, ReportsNeitherAnswerAPauseNorTypeIntoAnAnswer)
{
    // Each report comes between keys: at a pause it is dropped and the pause waits on (its read told as
    // the pause again), at an ask it puts nothing into the answer.
    const std::string reports[] = {
        "\x1b[I", "\x1b[O", "\x1b[200~", "\x1b[201~", "\x1b[M 55", "\x1b[M\r\r\r", "\x1b[<0;15;5M",
        "\x1b[<0;15;5m", "\x1b[1;5;9M", "\x1b[12;40R", "\x1b[?62;22c", "\x1b[>0;95;0c", "\x9bI", "\x9bM 55",
    };
    for (const std::string& report : reports) {
        const std::string name = ::testing::PrintToString(report);
        scripted::begin_terminal(report + "k");
        ASSERT_TRUE(scripted::finishes([] { pause(); })) << name;
        EXPECT_EQ(scripted::transcript(), "[pause][pause]k") << name;

        scripted::begin_terminal("1" + report + "2\r");
        answer a;
        ASSERT_TRUE(scripted::finishes([&] { ask(a); })) << name;
        EXPECT_EQ(a, 12) << name;
        EXPECT_EQ(scripted::echoed(), "12\n") << name;
    }
}

TEST(TerminalInput, OtherSequencesStayKeys)
{
    // An arrow key answers a pause and is ignored at an ask, in its 7-bit form and its 8-bit one; so is
    // a sequence the editor cannot show, and a report cut off before its end.
    for (const std::string& key : {std::string("\x1b[A"), std::string("\x9b" "A"), std::string("\x9b" "1;2H"),
                                   std::string("\x1b[1;2R"), std::string("\x8fM")}) {
        const std::string name = ::testing::PrintToString(key);
        scripted::begin_terminal(key + "k");
        answer a;
        ASSERT_TRUE(scripted::finishes([&] {
            pause();
            show("x");
            pause();
        })) << name;
        EXPECT_EQ(scripted::output(), "x\nk") << name;

        scripted::begin_terminal("1" + key + "2\r");
        ASSERT_TRUE(scripted::finishes([&] { ask(a); })) << name;
        EXPECT_EQ(a, 12) << name;
        EXPECT_EQ(scripted::echoed(), "12\n") << name;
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
