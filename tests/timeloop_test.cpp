// The time-loop encounters tri, rec and pen, played on their own over the scripted console.
#include "common/scenes.hpp"
#include "tests/scripted.hpp"
#include "tests/timeloop_expect.hpp"

#include <string>
#include <vector>

namespace numeriad {
namespace {

using namespace expect;
using scripted::begin;
using scripted::finishes;
using scripted::same_text;
using scripted::transcript;

// Plays tri, rec and pen on the scripted console, each from a known seed, and compares the return
// value and the transcript with text built from operands that known_rand works out beforehand.
// This second is the one begin sets the clock to, so the predicted operands and the game's draws
// start from the same seed. A wrong draw, a missing pause or an extra question therefore shows up
// as a difference in the text.
constexpr std::int64_t clock = scripted::default_clock;

// Plays an encounter as a time-loop turn does: reseeded, and nansu drawn, right before it.
std::int32_t as_a_turn(std::int32_t (*scene)())
{
    // pen does not reseed, so its operands depend on both calls in this order: the roll uses up
    // the first output of the seed, as pen_first_operands does with its own roll(10).
    reseed();
    roll(10);
    return scene();
}

struct encounter_case {
    const char* name;
    std::int32_t (*scene)();
    std::string lines;
    std::string shown;
    // What the scene returns: 1 for a win, 0 for a loss.
    std::int32_t result;
};

TEST(TimeLoop, EachEncounterWonAndLost)
{
    // Worked out once for all the cases, since begin puts the clock back to the same second each
    // time. The outputs of this seed start 28462, 1027, 22663: tri gets 62 + 27, rec skips one and
    // gets 27 + 663, and pen's first sum is 127 + 763.
    const operands t = tri_operands(clock);
    const operands r = rec_operands(clock);
    const operands p = pen_first_operands(clock);
    const operands q = pen_second_operands(clock);
    // A wrong answer is the right sum plus one. In the case lost at the first sum, a right second
    // answer is waiting too, and the expected text shows that pen never asks for it.
    const std::vector<encounter_case> cases = {
        {"tri won", tri, right(t) + "\n", tri_opening(t, right(t)) + tri_won, 1},
        {"tri lost", tri, wrong(t) + "\n", tri_opening(t, wrong(t)) + tri_lost, 0},
        {"tri, not a number", tri, "abc\n", tri_opening(t, "abc") + tri_lost, 0},
        {"rec won", rec, right(r) + "\n1\n",
         rec_opening(r, right(r)) + rec_won("1", "나: 내가 너의 혼돈을 막았다!\n"), 1},
        {"rec lost", rec, wrong(r) + "\n", rec_opening(r, wrong(r)) + rec_lost, 0},
        {"pen won", pen, right(p) + "\n" + right(q) + "\n2\n",
         pen_opening(p, right(p)) + pen_second(q, right(q)) + pen_won("2", said("펜타킬러에게 비웃음을 날렸다.\n")), 1},
        {"pen lost at the first sum", pen, wrong(p) + "\n" + right(q) + "\n",
         pen_opening(p, wrong(p)) + pen_lost, 0},
        {"pen lost at the second sum", pen, right(p) + "\n" + wrong(q) + "\n",
         pen_opening(p, right(p)) + pen_second(q, wrong(q)) + pen_lost, 0},
        // The first answer is not taken again for the second problem.
        {"pen, not a number at the second sum", pen, right(p) + "\nabc\n",
         pen_opening(p, right(p)) + pen_second(q, "abc") + pen_lost, 0},
    };
    for (const encounter_case& c : cases) {
        // Sixty Enters are more than any encounter here pauses for, so the keys left over are not
        // checked; the pauses are compared through their marks in the transcript.
        begin(scripted::enters(60), c.lines);
        std::int32_t result = -1;
        ASSERT_TRUE(finishes([&] { result = as_a_turn(c.scene); })) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_TRUE(same_text(c.shown, transcript())) << c.name;
    }
}

TEST(TimeLoop, RecRetortAndThePromptNobodyAnswers)
{
    struct retort_case {
        const char* typed;
        const char* line;
    };
    // Only 1 gets the first line; other numbers and text that is not a number get the second.
    const retort_case cases[] = {
        {"1", "나: 내가 너의 혼돈을 막았다!\n"},
        {"0", "나: 혼돈은 뭐가 혼돈이라는 거야.. 푸흡!\n"},
        {"2", "나: 혼돈은 뭐가 혼돈이라는 거야.. 푸흡!\n"},
        {"-1", "나: 혼돈은 뭐가 혼돈이라는 거야.. 푸흡!\n"},
        {"abc", "나: 혼돈은 뭐가 혼돈이라는 거야.. 푸흡!\n"},
    };
    const operands r = rec_operands(clock);
    for (const retort_case& c : cases) {
        // A 1 typed for the closing spare prompt is never read.
        begin(scripted::enters(60), right(r) + "\n" + c.typed + "\n1\n");
        std::int32_t result = -1;
        // No reseed is needed before this call, because rec seeds from the clock itself.
        ASSERT_TRUE(finishes([&] { result = rec(); })) << c.typed;
        EXPECT_EQ(result, 1) << c.typed;
        EXPECT_TRUE(same_text(rec_opening(r, right(r)) + rec_won(c.typed, c.line), transcript())) << c.typed;
        // lines_left counts bytes, not lines: the unread 1 and its newline make 2.
        EXPECT_EQ(scripted::lines_left(), 2u) << c.typed;
    }
}

TEST(TimeLoop, PenRetorts)
{
    const std::string scorn = said("펜타킬러에게 비웃음을 날렸다.\n");
    struct retort_case {
        const char* typed;
        std::string lines;
    };
    // Text that is not a number acts as 0 here, while 7 and -1 act as 2. The line for 0 is
    // followed by the scorn, and the one for 1 by a second pause with no text of its own.
    const retort_case cases[] = {
        {"0", said("나: 화염공격, 별거 아니군!!\n") + scorn},
        {"1", said("네 불에 네가 타 죽은 꼴이 되었군.\n") + "[pause]"},
        {"2", scorn},
        {"7", scorn},
        {"-1", scorn},
        {"abc", said("나: 화염공격, 별거 아니군!!\n") + scorn},
    };
    const operands p = pen_first_operands(clock);
    const operands q = pen_second_operands(clock);
    for (const retort_case& c : cases) {
        begin(scripted::enters(60), right(p) + "\n" + right(q) + "\n" + c.typed + "\n");
        std::int32_t result = -1;
        ASSERT_TRUE(finishes([&] { result = as_a_turn(pen); })) << c.typed;
        EXPECT_EQ(result, 1) << c.typed;
        EXPECT_TRUE(same_text(pen_opening(p, right(p)) + pen_second(q, right(q)) + pen_won(c.typed, c.lines),
                              transcript()))
            << c.typed;
    }
}

TEST(TimeLoop, TriAndRecReseedFromTheClockPenGoesOn)
{
    // A different second from the one begin sets, so that operands drawn from the old seed can be
    // told from those of a new one.
    constexpr std::int64_t later = clock + 7;

    const operands t = tri_operands(later);
    begin(scripted::enters(60), right(t) + "\n");
    ASSERT_TRUE(finishes([&] {
        reseed();
        roll(1000);
        // The clock moves only after the first seeding and a draw; tri must seed again from this
        // second to show the expected operands.
        scripted::set_clock(later);
        tri();
    }));
    EXPECT_TRUE(same_text(tri_opening(t, right(t)) + tri_won, transcript()));

    const operands r = rec_operands(later);
    begin(scripted::enters(60), wrong(r) + "\n");
    ASSERT_TRUE(finishes([&] {
        reseed();
        roll(1000);
        scripted::set_clock(later);
        rec();
    }));
    EXPECT_TRUE(same_text(rec_opening(r, wrong(r)) + rec_lost, transcript()));

    // Four draws before pen: its operands are the fifth to the eighth outputs of the first seeding.
    scripted::known_rand k(clock);
    // Repeats on the model the four draws made before pen below; the two counts must stay equal or
    // every operand after them shifts.
    for (int i = 0; i < 4; ++i) k.roll(10);
    const std::int32_t pa = k.roll(1000) + 100;
    const operands p{pa, k.roll(1000) + 100};
    const std::int32_t qa = k.roll(10000) + 1000;
    const operands q{qa, k.roll(10000) + 1000};
    // Right, then wrong: the first answer has to be right for the second problem to appear, so
    // that both pairs of operands are compared.
    begin(scripted::enters(60), right(p) + "\n" + wrong(q) + "\n");
    ASSERT_TRUE(finishes([&] {
        reseed();
        for (int i = 0; i < 4; ++i) roll(10);
        // pen must take no notice of this change, since the operands expected of it come from the
        // first seed alone.
        scripted::set_clock(later);
        pen();
    }));
    EXPECT_TRUE(same_text(pen_opening(p, right(p)) + pen_second(q, wrong(q)) + pen_lost, transcript()));
}

} // namespace
} // namespace numeriad
