// The temple battle: five turns of problems and choices, and the four ways a battle ends.
#include "tests/transcripts.hpp"
#include "tests/scripted.hpp"

#include "common/scenes.hpp"

#include <array>
#include <string>

namespace numeriad {
namespace {

using namespace expected::temple;
using expected::pauses_in;

// Plays whole battles through ug on the scripted console and compares the return value and the
// transcript with what played builds from a row of this table. A row holds the choices typed after
// the turns answered right, the turn answered wrong (0 for none), the text typed there when it is
// not a number, the ending and the expected return value. run loads the script, plays it and
// checks that no key or line is left over.
const battle battles[] = {
    {"five mercies", {"1", "1", "1", "1", "1"}, 0, nullptr, close::mercy_ending, 1},
    {"five attacks", {"2", "2", "2", "2", "2"}, 0, nullptr, close::kill_ending, 1},
    {"a mix", {"1", "2", "1", "1", "1"}, 0, nullptr, close::timeout, 0},
    {"an attack after four mercies", {"1", "1", "1", "1", "2"}, 0, nullptr, close::timeout, 0},
    {"a choice of 3 spends turn 2", {"1", "3", "1", "1", "1"}, 0, nullptr, close::timeout, 0},
    {"a choice of 0 spends turn 5", {"2", "2", "2", "2", "0"}, 0, nullptr, close::timeout, 0},
    {"a first choice that is not a number", {"mercy", "1", "1", "1", "1"}, 0, nullptr, close::timeout, 0},
    {"a later non-number keeps the choice before", {"1", "mercy", "1", "1", "1"}, 0, nullptr, close::mercy_ending, 1},
    {"wrong at turn 5 after four mercies", {"1", "1", "1", "1"}, 5, nullptr, close::death, 0},
    {"wrong at turn 1", {}, 1, nullptr, close::death, 0},
    {"an answer that is not a number", {"2", "2"}, 3, "abc", close::death, 0},
};

// Runs one battle after some rolls of an earlier scene, which the battle's own reseed makes no matter.
std::int32_t run(const script& s, std::int64_t clock)
{
    // One Enter for each pause of the expected transcript: a pause too few leaves a key over, and
    // one too many meets the end of the input.
    scripted::begin(scripted::enters(static_cast<int>(pauses_in(s.transcript))), s.lines, clock);
    std::int32_t result = -1;
    roll(50);
    roll(100);
    // EXPECT rather than ASSERT, which needs a function returning void. A battle cut short by the
    // end of the input thus returns -1, which no row expects.
    EXPECT_TRUE(scripted::finishes([&] { result = ug(); }));
    EXPECT_EQ(scripted::keys_left(), 0u);
    EXPECT_EQ(scripted::lines_left(), 0u);
    return result;
}

TEST(Temple, EveryWayABattleEnds)
{
    for (const battle& b : battles) {
        const script s = played(b, scripted::default_clock);
        EXPECT_EQ(run(s, scripted::default_clock), b.returns) << b.name;
        EXPECT_TRUE(scripted::same_text(s.transcript, scripted::transcript())) << b.name;
    }
}

TEST(Temple, TurnFourCanNeedANegativeAnswer)
{
    // Index 3 is turn 4: the clock moves on a second at a time until the right answer there is
    // below zero.
    std::int64_t clock = scripted::default_clock;
    while (problems_at(clock)[3].right >= 0) ++clock;
    ASSERT_LT(clock, scripted::default_clock + 100000);
    const script s = played(battles[0], clock);
    // The choices of this battle are all 1, so a line starting with a minus sign can only be a
    // typed answer.
    ASSERT_NE(s.lines.find("\n-"), std::string::npos);
    EXPECT_EQ(run(s, clock), 1);
    EXPECT_TRUE(scripted::same_text(s.transcript, scripted::transcript()));
}

TEST(Temple, ALostBattleLeavesNothingToTheNext)
{
    // Two battles in the same second: the second draws the same operands and starts from no mercies.
    const script first = played(battles[3], scripted::default_clock);
    const script second = played(battles[0], scripted::default_clock);
    // Both scripts go into one begin, since a second one would clear the transcript and reset the
    // console between the battles.
    scripted::begin(scripted::enters(static_cast<int>(pauses_in(first.transcript + second.transcript))),
                    first.lines + second.lines);
    std::int32_t results[2] = {-1, -1};
    ASSERT_TRUE(scripted::finishes([&] {
        results[0] = ug();
        results[1] = ug();
    }));
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 1);
    EXPECT_TRUE(scripted::same_text(first.transcript + second.transcript, scripted::transcript()));
}

} // namespace
} // namespace numeriad
