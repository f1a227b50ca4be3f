// The console rules: output buffering, the ask buffer, pause keys, end of input and the generator.
#include "tests/scripted.hpp"

#include <limits>
#include <string>
#include <vector>

namespace numeriad {
namespace {

using scripted::begin;
using scripted::finishes;
using scripted::transcript;

struct ask_case {
    const char* typed;
    answer first;        // what the first ask stores (empty: nothing)
    answer second;       // what a second ask stores, or empty when it finds the end of input
    std::size_t waits;   // line reads in all
};

// Each entry is read by two asks in a row into variables that start empty.
const ask_case ask_cases[] = {
    {"12 34\n", 12, 34, 1},
    {"-5\n7\n", -5, 7, 2},
    {"+7\n", 7, std::nullopt, 2},
    {"abc\n9\n", std::nullopt, 9, 2},
    {"12abc\n9\n", 12, std::nullopt, 1}, // the second ask rejects "abc" without waiting
    {"2147483647\n", 2147483647, std::nullopt, 2},
    {"2147483648 5\n6\n", std::nullopt, 6, 2},
    {"-2147483648\n", std::numeric_limits<std::int32_t>::min(), std::nullopt, 2},
    {"-2147483649\n6\n", std::nullopt, 6, 2},
    {"  \t\n\n   42\n", 42, std::nullopt, 4},
    {"\v8\f9\n", 8, 9, 1},                 // a vertical tab and a form feed are white space too
    {"- 5\n8\n", std::nullopt, 8, 2},
    {"99999999999999999999999999\n3\n", std::nullopt, 3, 2},
    {"0007\n", 7, std::nullopt, 2},
};

TEST(Ask, EntriesAndWhatTheyLeave)
{
    for (const ask_case& c : ask_cases) {
        begin("", c.typed);
        answer first;
        answer second;
        finishes([&] {
            ask(first);
            ask(second);
        });
        EXPECT_EQ(first, c.first) << "typed \"" << c.typed << "\"";
        EXPECT_EQ(second, c.second) << "typed \"" << c.typed << "\"";
        std::size_t reads = 0;
        for (std::size_t at = transcript().find("[ask"); at != std::string::npos;
             at = transcript().find("[ask", at + 1))
            ++reads;
        EXPECT_EQ(reads, c.waits) << "typed \"" << c.typed << "\"";
    }
}

TEST(Ask, RejectedEntryKeepsThePresetValue)
{
    begin("", "abc\n");
    std::int32_t x = 0;
    EXPECT_FALSE(finishes([&] {
        x = 0;
        ask(x);
        ask(x);
    }));
    EXPECT_EQ(x, 0);
    std::int32_t y = 17;
    begin("", "x\n");
    finishes([&] { ask(y); });
    EXPECT_EQ(y, 17);
}

TEST(Ask, TheSecondOfTwoNumbersOnALineDoesNotWait)
{
    begin("", "12 34\n");
    answer a;
    answer b;
    ASSERT_TRUE(finishes([&] {
        show("first");
        ask(a);
        show("second");
        ask(b);
    }));
    EXPECT_TRUE(scripted::same_text("first\n[ask 12 34]second\n", transcript()));
}

TEST(Ask, AVeryLongLineIsReadInPiecesAndDropped)
{
    std::string huge(1 << 20, 'x');
    huge += "\n5\n";
    begin("", huge);
    answer a;
    answer b;
    ASSERT_TRUE(finishes([&] {
        ask(a);
        ask(b);
    }));
    EXPECT_FALSE(a.has_value());
    EXPECT_EQ(b, 5);
}

TEST(Ask, ANumberEndedByTheEndOfInputStillCounts)
{
    begin("", "12");
    answer a;
    EXPECT_TRUE(finishes([&] { ask(a); }));
    EXPECT_EQ(a, 12);
}

TEST(PauseAndAsk, NeitherSeesTheOthersInput)
{
    begin("a\n", "5\n6\n");
    answer first;
    answer second;
    ASSERT_TRUE(finishes([&] {
        ask(first);
        pause(); // takes "a", not the line break left behind by the ask
        ask(second);
        pause(); // takes the Enter key
    }));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 6);
    EXPECT_TRUE(scripted::same_text("[ask 5][pause]a[ask 6][pause]", transcript()));
    EXPECT_EQ(scripted::keys_left(), 0u);
}

// A pause's key and then the keys of a paste, as reads hand them over; an empty read finds nothing in the
// time it waits.
struct typeahead_case {
    const char* what;
    std::vector<std::string> reads;
    bool terminal;
    bool finished;        // the ask came back before the input ended
    answer read;          // what the ask took
    const char* echoed;   // what its line editor echoed
};

const std::string resume(scripted::stop_and_resume);

const typeahead_case typeahead_cases[] = {
    {"a paste arriving over many reads is dropped", {"\rkkk", "kkkk", "kkkk", "kkkk", "", "7\r"}, true, true, 7, "7\n"},
    {"a key typed once the input is quiet is kept", {"\r", "", "7\r"}, true, true, 7, "7\n"},
    {"the drop ends at the first quiet", {"\rkkk", "kk", "", "k7\r"}, true, true, {}, "k7\n"},
    {"a resume meanwhile is redrawn", {"\rkkk", "kk", resume, "kk", "", "7\r"}, true, true, 7, "\nA?\n7\n"},
    {"an end meanwhile is the ask's", {"\rkkk", "kk", "kk"}, true, false, {}, ""},
    {"a pipe's line is read as it comes", {"\r", "kkkk", "", "7\n"}, false, true, {}, ""},
};

TEST(TypeAhead, KeysForPausesAreDroppedBeforeAnAskAtATerminal)
{
    for (const typeahead_case& c : typeahead_cases) {
        scripted::begin_reads(c.reads, c.terminal);
        answer a;
        const bool finished = finishes([&] {
            show("Q?");
            pause();
            show("A?");
            ask(a);
        });
        EXPECT_EQ(finished, c.finished) << c.what;
        EXPECT_EQ(a, c.read) << c.what;
        EXPECT_EQ(scripted::echoed(), c.echoed) << c.what;
    }
    // What an ask leaves on its line answers the next ask, a pause between them or not; only the first
    // ask after a pause drops.
    scripted::begin_reads({"\rkk", "", "12 34\r", "j"}, true);
    answer a;
    answer b;
    ASSERT_TRUE(finishes([&] {
        pause();
        ask(a);
        pause();
        ask(b);
    }));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);
    EXPECT_EQ(transcript(), "[drop][drop]j"); // the pause after the first answer drops what is held then
}

// The pause right after an answer drops the keys the terminal holds by then, typed while the answer was
// being taken; what came in with the answer's line is kept. No other change of wait drops anything.
TEST(TypeAhead, KeysHeldWhileAnAnswerIsTakenAreDroppedBeforeThePause)
{
    scripted::begin_terminal("1\r2\rkj");
    answer a;
    answer b;
    ASSERT_TRUE(finishes([&] {
        ask(a);
        ask(b);
        pause();
        pause();
    }));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(transcript(), "[ask][ask][drop][pause]k[pause]j");

    scripted::begin_reads({"12\rk", "j"}, true); // a paste: its rest came with the line
    ASSERT_TRUE(finishes([&] {
        ask(a);
        pause();
        pause();
    }));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(transcript(), "[drop]kj");

    scripted::begin_reads({"12\n", "k"}, false); // a pipe drops nothing
    ASSERT_TRUE(finishes([&] {
        ask(a);
        pause();
    }));
    EXPECT_EQ(transcript(), "k");
}

TEST(Pause, EchoesPrintableKeysOnly)
{
    begin("a가~ \t\x1b\x7f\x01\n", "");
    ASSERT_TRUE(finishes([] {
        for (int i = 0; i < 9; ++i) pause();
    }));
    EXPECT_TRUE(scripted::same_text("a가~ ", scripted::output()));
}

TEST(EndOfInput, EndsTheSceneWithOneLineBreak)
{
    begin("", "");
    EXPECT_FALSE(finishes([] {
        show("a");
        pause();
        show("never");
    }));
    EXPECT_TRUE(scripted::same_text("a\n[pause end]\n", transcript()));

    begin("", "   \n");
    EXPECT_FALSE(finishes([] {
        answer x;
        ask(x);
    }));
    EXPECT_TRUE(scripted::same_text("[ask    ][ask end]\n", transcript()));
}

TEST(Output, IsOneWriteBetweenTwoWaits)
{
    begin("\n", "");
    ASSERT_TRUE(finishes([] {
        for (int i = 0; i < 1000; ++i) show("...");
        pause();
        show("after");
    }));
    EXPECT_EQ(scripted::writes(), 2u);
    EXPECT_EQ(scripted::output().size(), 4000u + 6u);
}

TEST(Print, ReplacesEachPercentDInOrder)
{
    begin("", "");
    ASSERT_TRUE(finishes([] {
        print("%d + %d = ?!?!?!?!\n\n", 12, -7);
        print("%d", std::numeric_limits<std::int32_t>::min());
    }));
    EXPECT_TRUE(scripted::same_text("12 + -7 = ?!?!?!?!\n\n-2147483648", scripted::output()));
}

TEST(Generator, FirstOutputsForAKnownSeed)
{
    // Seeded with 1, the target's generator starts 41, 18467, 6334, 26500, 19169.
    begin("", "", 1);
    reseed();
    const std::int32_t expected[] = {41, 18467, 6334, 26500, 19169};
    for (std::int32_t e : expected) EXPECT_EQ(roll(100000), e);
}

TEST(Generator, RollsStayWithinFifteenBitsAndTheModulus)
{
    begin("", "", 123456789);
    reseed();
    std::int32_t highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::int32_t r = roll(100000);
        ASSERT_GE(r, 0);
        highest = std::max(highest, r);
        const std::int32_t small = roll(50);
        ASSERT_TRUE(small >= 0 && small < 50);
    }
    EXPECT_LE(highest, 32767);
    EXPECT_GT(highest, 32000);
}

TEST(Generator, TwoReseedsInOneSecondRepeatTheRolls)
{
    begin("", "", 1'700'000'123);
    reseed();
    const std::int32_t a = roll(1000), b = roll(1000);
    reseed();
    EXPECT_EQ(roll(1000), a);
    EXPECT_EQ(roll(1000), b);
    scripted::set_clock(1'700'000'124);
    reseed();
    scripted::known_rand next(1'700'000'124);
    EXPECT_EQ(roll(1000), next.roll(1000));
}

TEST(Arithmetic, WrapsLikeTwosComplement)
{
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    static_assert(add(max, 1) == min);
    static_assert(sub(min, 1) == max);
    static_assert(mul(65536, 65536) == 0);
    static_assert(mul(-3, 7) == -21);
    EXPECT_EQ(add(32767, 32767), 65534);
}

} // namespace
} // namespace numeriad
