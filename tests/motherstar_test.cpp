// The MOTHERSTAR revenge: the three Starhand duels, the verdict, the boss fight and the revenge defeat.
#include "common/scenes.hpp"
#include "tests/expected_scenes.hpp"

namespace numeriad {
namespace {

using expected::phase;
using expected::sum;
using expected::executes;
using expected::spares;
using expected::turn;

struct revenge_case {
    const char* name;
    std::array<turn, 3> duels;
    std::array<phase, 3> phases;
    std::int32_t result;
};

const revenge_case revenge_cases[] = {
    {"all three spared: forgiven, no boss fight", {spares, spares, spares}, {}, 1},
    {"all three executed, every boss answer right",
     {executes, turn{sum::right, "0", "2"}, turn{sum::right, "0", "x"}},
     {phase{sum::right, "0"}, phase{sum::right, "x"}, phase{sum::right, "-7"}},
     1},
    {"all three executed, every boss answer wrong", {executes, executes, executes},
     {phase{sum::wrong}, phase{sum::wrong}, phase{sum::wrong}}, 1},
    {"mixed verdict, wrong and unreadable boss answers", {spares, turn{sum::right, "0", "-1"}, spares},
     {phase{sum::not_a_number}, phase{sum::right}, phase{sum::not_a_number}}, 1},
    {"mixed verdict, only the last answer right", {executes, executes, spares},
     {phase{sum::wrong}, phase{sum::not_a_number}, phase{sum::right}}, 1},
    {"the red duel lost", {turn{sum::wrong}, spares, spares}, {}, 0},
    {"the red duel answered with no number", {turn{sum::not_a_number}, spares, spares}, {}, 0},
    {"the black duel lost", {spares, executes, turn{sum::wrong}}, {}, 0},
    // The duel answer is never preset: no number keeps the purple duel's answer, which loses.
    {"the black duel answered with no number", {spares, spares, turn{sum::not_a_number}}, {}, 0},
};

// Every case runs to its end with every key and line used: the strike prompt "공격...press any key." takes a
// line (marked as an ask), never a key.
TEST(Motherstar, DuelsVerdictAndBossFight)
{
    for (const revenge_case& c : revenge_cases) {
        expected::run script;
        const std::int32_t result = expected::motherstar(script, c.duels, c.phases);
        ASSERT_EQ(result, c.result) << c.name; // the case table and the expected script agree
        scripted::begin(script.keys, script.lines);
        roll(1000); // the generator's state before the scene does not matter: it reseeds first
        std::int32_t r = -1;
        ASSERT_TRUE(scripted::finishes([&] { r = motherstar(); })) << c.name;
        EXPECT_EQ(r, c.result) << c.name;
        EXPECT_TRUE(scripted::same_text(script.text, scripted::transcript())) << c.name;
        EXPECT_EQ(scripted::keys_left(), 0u) << c.name;
        EXPECT_EQ(scripted::lines_left(), 0u) << c.name;
    }
}

// The first clock from the default on whose rolls, from the scene's reseed, pass the test.
template <class Test>
std::int64_t first_clock(Test test)
{
    for (std::int64_t clock = scripted::default_clock;; ++clock) {
        scripted::known_rand rng(clock);
        if (test(rng)) return clock;
    }
}

std::int32_t play_revenge(const expected::run& script)
{
    scripted::begin(script.keys, script.lines, script.clock);
    std::int32_t r = -1;
    EXPECT_TRUE(scripted::finishes([&] { r = motherstar(); }));
    EXPECT_TRUE(scripted::same_text(script.text, scripted::transcript()));
    return r;
}

// The duel answer is never preset: no number at the first duel loses, even when its sum is 0.
TEST(Motherstar, NoNumberAtTheFirstDuelLosesEvenAZeroSum)
{
    const std::int64_t clock = first_clock([](scripted::known_rand& rng) {
        rng.roll(50);
        return rng.roll(1000) == 0 && rng.roll(1000) == 0;
    });
    expected::run script(clock);
    ASSERT_EQ(expected::motherstar(script, {turn{sum::not_a_number}, spares, spares}), 0);
    ASSERT_NE(script.text.find("0 + 0 = ?!?!?!?!\n\n[ask x]"), std::string::npos);
    EXPECT_EQ(play_revenge(script), 0);
}

// playerdap is preset only before the first phase: no number at the third keeps the second phase's answer,
// and so misses a product of 0 that a fresh preset would have hit.
TEST(Motherstar, NoNumberInALaterBossPhaseKeepsTheAnswerBeforeIt)
{
    const std::int64_t clock = first_clock([](scripted::known_rand& rng) {
        for (int i = 0; i < 17; ++i) rng.roll(10); // three duels of three draws, two phases of four
        return rng.roll(10) * rng.roll(10) * rng.roll(10) * rng.roll(10) == 0;
    });
    expected::run script(clock);
    expected::motherstar(script, {executes, executes, executes},
                         {phase{sum::right}, phase{sum::right}, phase{sum::not_a_number}});
    ASSERT_NE(script.text.find("나는 공격을 버텨냄과 동시에"), std::string::npos);
    EXPECT_EQ(play_revenge(script), 1);
}

// A clock whose second boss phase has a negative result, which the player types with a leading minus.
TEST(Motherstar, ANegativeBossAnswerIsTypedWithAMinus)
{
    const std::int64_t clock = first_clock([](scripted::known_rand& rng) {
        for (int i = 0; i < 13; ++i) rng.roll(10); // three duels of three draws, the first phase's four
        const std::int32_t a = rng.roll(10000), b = rng.roll(10000), c = rng.roll(1000), d = rng.roll(1000);
        return a + b - c - d < 0;
    });
    expected::run script(clock);
    expected::motherstar(script, {executes, executes, executes});
    ASSERT_NE(script.text.find("[ask -"), std::string::npos);
    EXPECT_EQ(play_revenge(script), 1);
    EXPECT_NE(scripted::transcript().find("마더스타에게 큰 데미지를 입혔다!!\n"), std::string::npos);
}

} // namespace
} // namespace numeriad
