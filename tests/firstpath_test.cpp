// The first path: the five field encounters, their tallies, their defeats and the MOTHERSTAR revenge after
// the grey Starhand.
#include "common/scenes.hpp"
#include "tests/expected_scenes.hpp"

namespace numeriad {
namespace {

using expected::expect_path;
using expected::path;
using expected::phase;
using expected::sum;
using expected::executes;
using expected::spares;
using expected::turn;

struct played {
    outcome way;
    std::int32_t zabi;
    std::int32_t kill;
};

// A script for a first path. The clock moves on after the driver's reseed, so that a reseed inside the
// path would change every roll after it; the revenge reseeds at the later second.
expected::run path_script(std::int64_t clock = scripted::default_clock) { return expected::run(clock, clock + 1); }

// Plays the first path over the script, as the driver does: after its reseed, with both tallies 0.
played play_path(const expected::run& script)
{
    scripted::begin(script.keys, script.lines, script.clock);
    played p{outcome::go_on, 0, 0};
    reseed();
    scripted::set_clock(script.scene_clock);
    EXPECT_TRUE(scripted::finishes([&] { p.way = firstpath(p.zabi, p.kill); }));
    EXPECT_TRUE(scripted::same_text(script.text, scripted::transcript()));
    EXPECT_EQ(scripted::keys_left(), 0u);
    EXPECT_EQ(scripted::lines_left(), 0u);
    return p;
}

struct path_case {
    const char* name;
    path player;
    outcome way;
    std::int32_t zabi;
    std::int32_t kill;
};

const path_case path_cases[] = {
    {"all five spared, every retort and the joke taken: no revenge",
     {{turn{sum::right, "0", "1"}, turn{sum::right, "1", "1"}, turn{sum::right, "1", "1"}, turn{sum::right, "1", "1"},
       turn{sum::right, "1", "1"}}},
     outcome::go_on, 5, 0},
    {"all five executed, the revenge's boss fight survived with wrong answers",
     {{turn{sum::right, "0", "0"}, turn{sum::right, "2", "2"}, turn{sum::right, "2", "x"}, turn{sum::right, "2", "-1"},
       turn{sum::right, "x", "0"}},
      {executes, executes, executes},
      {phase{sum::wrong}, phase{sum::right, "9"}, phase{sum::wrong}}},
     outcome::go_on, 0, 5},
    {"only the grey Starhand executed, all three Starhands spared",
     {{spares, spares, spares, spares, executes}, {spares, spares, spares}}, outcome::go_on, 4, 1},
    {"a mixed verdict in the revenge", {{executes, spares, executes, spares, executes}, {executes, spares, executes}},
     outcome::go_on, 2, 3},
    {"a lost duel ends the game", {{spares, executes, spares, executes, executes}, {spares, turn{sum::wrong}, spares}},
     outcome::end_game, 2, 3},
};

TEST(FirstPath, WholePathsAndTheirTallies)
{
    for (const path_case& c : path_cases) {
        SCOPED_TRACE(c.name);
        expected::run script = path_script();
        ASSERT_EQ(expect_path(script, c.player), c.way);
        const played p = play_path(script);
        EXPECT_EQ(p.way, c.way);
        EXPECT_EQ(p.zabi, c.zabi);
        EXPECT_EQ(p.kill, c.kill);
    }
}

// A defeat in each encounter restarts the game at once; the tallies hold what the won encounters gave.
TEST(FirstPath, AFieldDefeatInEachEncounterRestarts)
{
    struct defeat_case {
        const char* name;
        path player;
        std::int32_t zabi;
        std::int32_t kill;
    };
    const turn loses{sum::wrong};
    const defeat_case cases[] = {
        {"death Trangular", {{loses, spares, spares, spares, spares}}, 0, 0},
        {"death Trangular, no number for the very first sum", {{turn{sum::not_a_number}, spares, spares, spares, spares}},
         0, 0},
        {"chaos Rectangular", {{spares, loses, spares, spares, spares}}, 1, 0},
        {"dark Trangular", {{executes, spares, loses, spares, spares}}, 1, 1},
        {"flame Pentakiller, first sum", {{spares, spares, spares, spares, spares}, {}, {}, sum::wrong}, 3, 0},
        {"flame Pentakiller, second sum", {{spares, spares, executes, loses, spares}}, 2, 1},
        {"grey Starhand", {{executes, executes, executes, executes, loses}}, 0, 4},
    };
    for (const defeat_case& c : cases) {
        SCOPED_TRACE(c.name);
        expected::run script = path_script();
        ASSERT_EQ(expect_path(script, c.player), outcome::restart_game);
        const played p = play_path(script);
        EXPECT_EQ(p.way, outcome::restart_game);
        EXPECT_EQ(p.zabi, c.zabi);
        EXPECT_EQ(p.kill, c.kill);
    }
}

TEST(FirstPath, AWrongFirstPentakillerAnswerIsADefeatAtOnce)
{
    expected::run script = path_script();
    expect_path(script, {{spares, spares, spares, spares, spares}, {}, {}, sum::wrong});
    play_path(script);
    EXPECT_NE(scripted::transcript().find("나: 답은 이것이다 이 오각형 괴물아!\n\n[pause]당신은 펜타킬러에게 당했다!\n\n"
                                          "[pause]필드에서 쫓겨났다...\n\n[pause]"),
              std::string::npos);
    EXPECT_EQ(scripted::transcript().find("펜타킬러: 아직이다!"), std::string::npos);
}

// The first clock from the default on at which the Pentakiller's roll(2) gives n.
std::int64_t clock_for_pentakiller(std::int32_t n)
{
    for (std::int64_t clock = scripted::default_clock;; ++clock) {
        scripted::known_rand rng(clock);
        for (int i = 0; i < 7; ++i) rng.roll(2); // the three encounters before draw two, three and two
        if (rng.roll(2) == n) return clock;
    }
}

TEST(FirstPath, PentakillerApproachLinesFollowTheRoll)
{
    for (const std::int32_t n : {0, 1}) {
        SCOPED_TRACE(n);
        const std::int64_t clock = clock_for_pentakiller(n);
        expected::run script = path_script(clock);
        expect_path(script, {{spares, spares, spares, spares, spares}});
        play_path(script);
        const std::string before = "암흑의 트랭귤러를 살려주었다!\n\n[pause]";
        const std::string dots = n == 1 ? "...\n[pause]...\n[pause]...\n[pause]...\n[pause]"
                                        : "...\n[pause]...\n[pause]...\n[pause]";
        EXPECT_NE(scripted::transcript().find(before + dots + std::string(expected::pentakiller_figure)),
                  std::string::npos);
    }
}

TEST(FirstPath, ThreeWayRetort)
{
    struct retort_case {
        const char* typed;
        const char* shown;
    };
    const retort_case cases[] = {
        {"0", "나: 화염공격, 별거 아니군!!\n\n[pause]펜타킬러에게 비웃음을 날렸다.\n\n[pause]"},
        {"x", "나: 화염공격, 별거 아니군!!\n\n[pause]펜타킬러에게 비웃음을 날렸다.\n\n[pause]"},
        {"1", "네 불에 네가 타 죽은 꼴이 되었군.\n\n[pause][pause]"},
        {"2", "펜타킬러에게 비웃음을 날렸다.\n\n[pause]"},
        {"-1", "펜타킬러에게 비웃음을 날렸다.\n\n[pause]"},
    };
    for (const retort_case& c : cases) {
        SCOPED_TRACE(c.typed);
        expected::run script = path_script();
        expect_path(script, {{spares, spares, spares, turn{sum::right, c.typed, "1"}, spares}});
        play_path(script);
        const std::string prompt = std::string("대사를 말하고 싶다면 0, 1, 2중 아무 키나 누르십시오.\n\n[ask ") + c.typed + "]";
        EXPECT_NE(scripted::transcript().find(prompt + c.shown + "펜타킬러:다음을 기약하지."), std::string::npos);
    }
}

// Only exactly 1 spares; every other entry at the spare prompt, a non-number included, executes.
TEST(FirstPath, SparePromptEntries)
{
    struct spare_case {
        const char* typed;
        std::int32_t zabi;
        std::int32_t kill;
    };
    const spare_case cases[] = {{"1", 5, 0}, {"0", 1, 4}, {"2", 1, 4}, {"-1", 1, 4}, {"x", 1, 4}};
    for (const spare_case& c : cases) {
        SCOPED_TRACE(c.typed);
        const turn t{sum::right, "0", c.typed};
        expected::run script = path_script();
        expect_path(script, {{t, t, t, t, spares}});
        const played p = play_path(script);
        EXPECT_EQ(p.way, outcome::go_on);
        EXPECT_EQ(p.zabi, c.zabi);
        EXPECT_EQ(p.kill, c.kill);
    }
}

// dap is one answer for the whole path: no number at the Rectangular's sum keeps the Trangular's answer,
// which wins when the two sums happen to be equal.
TEST(FirstPath, AnUnreadableSumKeepsTheAnswerBeforeIt)
{
    std::int64_t clock = scripted::default_clock;
    for (;; ++clock) {
        scripted::known_rand rng(clock);
        const std::int32_t first = rng.roll(100) + rng.roll(100);
        rng.roll(50);
        if (rng.roll(1000) + rng.roll(1000) == first) break;
    }
    expected::run script = path_script(clock);
    ASSERT_EQ(expect_path(script, {{spares, turn{sum::not_a_number, "0", "1"}, spares, spares, spares}}),
              outcome::go_on);
    const played p = play_path(script);
    EXPECT_EQ(p.way, outcome::go_on);
    EXPECT_EQ(p.zabi, 5);
}

// An entry that is not a number at the very first sum leaves no answer at all, which loses even a sum of 0.
TEST(FirstPath, NoNumberAtTheFirstSumLosesEvenAZeroSum)
{
    std::int64_t clock = scripted::default_clock;
    for (;; ++clock) {
        scripted::known_rand rng(clock);
        if (rng.roll(100) + rng.roll(100) == 0) break;
    }
    expected::run script = path_script(clock);
    ASSERT_EQ(expect_path(script, {{turn{sum::not_a_number}, spares, spares, spares, spares}}), outcome::restart_game);
    ASSERT_NE(script.text.find("0 + 0 = ?!?!?!?!\n\n[ask x]"), std::string::npos);
    EXPECT_EQ(play_path(script).way, outcome::restart_game);
}

} // namespace
} // namespace numeriad
