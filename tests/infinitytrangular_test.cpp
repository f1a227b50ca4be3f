// The kill route's finale: the survivor's road into the temple, the five deaths and the bouts' answers.
#include "common/scenes.hpp"
#include "tests/finales_expect.hpp"
#include "tests/scripted.hpp"

#include <string>
#include <string_view>

namespace numeriad {
namespace {

using namespace expected::infinity_finale;
using scripted::begin;
using scripted::finishes;
using scripted::same_text;
using scripted::transcript;

// Each answer gets its own line break, the last one too, so every ask reads exactly one: {"12",
// "2"} becomes "12\n2\n". The order of the list is the order in which the scene asks.
std::string lines_of(std::initializer_list<std::string_view> typed)
{
    std::string lines;
    for (std::string_view line : typed) {
        lines += line;
        lines += '\n';
    }
    return lines;
}

// The winning road from start to end, with a different attacking choice in each bout. The expected
// script is built from the same operands and answers as the typed lines, so the two must be
// changed together.
TEST(InfinityTrangular, TheSurvivorStrikesItDownAndGoesToTheTemple)
{
    // The operands are worked out from the clock alone, so the clock given here must be the one
    // the scene runs at; otherwise the typed answers would not fit its sums.
    const operands o = operands_at(scripted::default_clock);
    // The second sum's operands come from the whole 15-bit range, not from that of the first sum.
    ASSERT_GT(o.sum2_x, 9999);
    ASSERT_GT(o.sum2_y, 9999);
    const std::string diff = number(o.bout_x - o.bout_y);
    const std::string sum1 = number(o.sum1_x + o.sum1_y);
    const std::string sum2 = number(o.sum2_x + o.sum2_y);
    // The lines in order: both sums, the first choice "2", then a difference and a choice for each
    // of three bouts, and two lines for the final assault. There a "1" is no mercy and the scene
    // still ends in the temple. The 200 Enters are for the pauses; spare ones are not checked.
    begin(scripted::enters(200), lines_of({sum1, sum2, "2", diff, "0", diff, "-1", diff, "7", "1", "1"}));
    // Starts at a value the test does not expect, so only the scene's own return can satisfy the
    // check below.
    outcome r = outcome::go_on;
    ASSERT_TRUE(finishes([&] { r = infinitytrangular(); }));
    EXPECT_EQ(r, outcome::temple_loop);
    script e;
    e.to_first_choice(o, "2").dodged();
    e.bout(o, 0, diff, "0").bout(o, 1, diff, "-1").bout(o, 2, diff, "7");
    e.final_assault("1", "1");
    EXPECT_TRUE(same_text(e.text, transcript()));
    // A line left over would mean that the scene asked fewer times than the script provides for.
    EXPECT_EQ(scripted::lines_left(), 0u);
}

// Only the number 1 is mercy. The values tried include both ends of the 32-bit range, "11", which
// merely begins with a 1, and a word that is no number.
TEST(InfinityTrangular, EveryChoiceButOneIsAnAttack)
{
    const operands o = operands_at(scripted::default_clock);
    const std::string sum1 = number(o.sum1_x + o.sum1_y);
    const std::string sum2 = number(o.sum2_x + o.sum2_y);
    for (std::string_view chosen : {"2", "0", "-1", "-2147483648", "2147483647", "11", "abc"}) {
        begin(scripted::enters(200), lines_of({sum1, sum2, chosen}));
        // The script runs out at the first bout's difference, after the attack has been dodged.
        EXPECT_FALSE(finishes([] { infinitytrangular(); }));
        script e;
        // "end" stands where a typed answer would, for the ask that meets the end of the input.
        e.to_first_choice(o, chosen).dodged().figure().problem(o.bout_x, " - ", o.bout_y, "end");
        EXPECT_TRUE(same_text(e.text, transcript())) << "chose " << chosen;
    }
}

// One losing road: the lines typed, and the whole transcript expected for them, from the entry to
// the death.
struct death_case {
    const char* name;
    std::string lines;
    std::string shown;
};

TEST(InfinityTrangular, EveryDeathShowsItsAstralForceAndEndsTheGame)
{
    const operands o = operands_at(scripted::default_clock);
    const std::string sum1 = number(o.sum1_x + o.sum1_y);
    const std::string sum2 = number(o.sum2_x + o.sum2_y);
    const std::string diff = number(o.bout_x - o.bout_y);
    // Off by one, the nearest miss; the first sum's case does the same with one less.
    const std::string wrong_diff = number(o.bout_x - o.bout_y + 1);

    // The transcript up to the second sum, with the first one answered right. The script is
    // returned so that a case can append its death to it.
    const auto entry_to_second_sum = [&](std::string_view typed) {
        script e;
        e.entry().problem(o.sum1_x, " + ", o.sum1_y, sum1).after_first_sum();
        e.figure().problem(o.sum2_x, " + ", o.sum2_y, typed);
        return e;
    };
    // The last line of every case answers the ask made by the death itself, and is shown as typed
    // even when it is no number or, like the twenty-digit one, too large for 64 bits. Mercy has
    // two endings: the named one after the second sum, the bare one inside a bout.
    const death_case cases[] = {
        {"wrong first sum", lines_of({number(o.sum1_x + o.sum1_y - 1), "0"}),
         script{}.entry().problem(o.sum1_x, " + ", o.sum1_y, number(o.sum1_x + o.sum1_y - 1))
             .revenge_death(first_astral, "0").text},
        {"first sum not a number", lines_of({"abc", "-7"}),
         script{}.entry().problem(o.sum1_x, " + ", o.sum1_y, "abc").revenge_death(first_astral, "-7").text},
        {"wrong second sum", lines_of({sum1, sum1, "99"}),
         entry_to_second_sum(sum1).revenge_death(second_astral, "99").text},
        {"wrong difference in the third bout", lines_of({sum1, sum2, "2", diff, "2", diff, "2", wrong_diff, "x"}),
         script{}.to_first_choice(o, "2").dodged().bout(o, 0, diff, "2").bout(o, 1, diff, "2")
             .figure().problem(o.bout_x, " - ", o.bout_y, wrong_diff).revenge_death(first_astral, "x").text},
        {"mercy after the second sum", lines_of({sum1, sum2, "1", "24835982092012850921"}),
         script{}.to_first_choice(o, "1").named_mercy_death("24835982092012850921").text},
        {"mercy in the first bout", lines_of({sum1, sum2, "2", diff, "1", "5"}),
         script{}.to_first_choice(o, "2").dodged().figure().problem(o.bout_x, " - ", o.bout_y, diff)
             .choice("1").bare_mercy_death("5").text},
        {"mercy in the second bout", lines_of({sum1, sum2, "2", diff, "2", diff, "1", "0"}),
         script{}.to_first_choice(o, "2").dodged().bout(o, 0, diff, "2").figure()
             .problem(o.bout_x, " - ", o.bout_y, diff).choice("1").bare_mercy_death("0").text},
    };
    for (const death_case& c : cases) {
        begin(scripted::enters(200), c.lines);
        // Set anew for each case, so that the result of the case before cannot pass for this
        // one's.
        outcome r = outcome::go_on;
        ASSERT_TRUE(finishes([&] { r = infinitytrangular(); })) << c.name;
        EXPECT_EQ(r, outcome::end_game) << c.name;
        EXPECT_TRUE(same_text(c.shown, transcript())) << c.name;
        // Shows that the death took its line, and that nothing was asked after it.
        EXPECT_EQ(scripted::lines_left(), 0u) << c.name;
    }
}

// With operands 3 and 5, for example, "-2" wins a bout and "2" loses it. The first two bouts are
// won with the minus and the third is lost without it.
TEST(InfinityTrangular, ANegativeDifferenceIsTypedWithItsMinus)
{
    // A clock whose bout has the smaller operand first. The assertion below stops the test if the
    // draws ever change, since with a difference of zero or more the two answers would no longer
    // tell the cases apart. It has to go to begin() as well.
    constexpr std::int64_t clock = 1'700'000'473;
    const operands o = operands_at(clock);
    ASSERT_LT(o.bout_x, o.bout_y);
    const std::string diff = number(o.bout_x - o.bout_y);
    const std::string unsigned_diff = number(o.bout_y - o.bout_x);
    const std::string sum1 = number(o.sum1_x + o.sum1_y);
    const std::string sum2 = number(o.sum2_x + o.sum2_y);
    begin(scripted::enters(200), lines_of({sum1, sum2, "2", diff, "2", diff, "2", unsigned_diff, "0"}), clock);
    outcome r = outcome::go_on;
    ASSERT_TRUE(finishes([&] { r = infinitytrangular(); }));
    EXPECT_EQ(r, outcome::end_game);
    script e;
    e.to_first_choice(o, "2").dodged().bout(o, 0, diff, "2").bout(o, 1, diff, "2");
    e.figure().problem(o.bout_x, " - ", o.bout_y, unsigned_diff).revenge_death(first_astral, "0");
    EXPECT_TRUE(same_text(e.text, transcript()));
}

TEST(InfinityTrangular, ANonNumberKeepsTheAnswerBeforeIt)
{
    // Bouts begun within one second draw the same operands, so the first bout's right answer, kept by a
    // non-number, also wins the second bout.
    const operands o = operands_at(scripted::default_clock);
    const std::string diff = number(o.bout_x - o.bout_y);
    const std::string sum1 = number(o.sum1_x + o.sum1_y);
    const std::string sum2 = number(o.sum2_x + o.sum2_y);
    // "abc" answers the second bout's difference and "x" its choice. Neither ends the fight, so
    // the input runs out at the third bout's difference and the scene does not finish.
    begin(scripted::enters(200), lines_of({sum1, sum2, "2", diff, "2", "abc", "x"}));
    EXPECT_FALSE(finishes([] { infinitytrangular(); }));
    script e;
    e.to_first_choice(o, "2").dodged().bout(o, 0, diff, "2").bout(o, 1, "abc", "x");
    e.figure().problem(o.bout_x, " - ", o.bout_y, "end");
    EXPECT_TRUE(same_text(e.text, transcript()));
}

TEST(InfinityTrangular, AnythingTypedAtTheFinalAssaultLeavesTheNextAskAlone)
{
    const operands o = operands_at(scripted::default_clock);
    const std::string diff = number(o.bout_x - o.bout_y);
    const std::string sum1 = number(o.sum1_x + o.sum1_y);
    const std::string sum2 = number(o.sum2_x + o.sum2_y);
    // "a" and "공격!" go to the final assault, and "5" is meant for the ask after the scene. If the
    // assault took one line too few or too many, that ask would not get its 5.
    begin(scripted::enters(200), lines_of({sum1, sum2, "2", diff, "2", diff, "2", diff, "2", "a", "공격!", "5"}));
    outcome r = outcome::go_on;
    answer next;
    // The scene and the ask run under one call, so that the ask reads on from where the scene
    // stopped in the same input.
    ASSERT_TRUE(finishes([&] {
        r = infinitytrangular();
        ask(next); // the temple's first ask
    }));
    EXPECT_EQ(r, outcome::temple_loop);
    EXPECT_EQ(next, 5);
    script e;
    e.to_first_choice(o, "2").dodged().bout(o, 0, diff, "2").bout(o, 1, diff, "2").bout(o, 2, diff, "2");
    // The call hands back the script itself, so the appended ask lands in e.text, which is
    // compared below.
    e.final_assault("a", "공격!").text += "[ask 5]";
    EXPECT_TRUE(same_text(e.text, transcript()));
}

} // namespace
} // namespace numeriad
