// The game script as play() runs it: the start prompt, the corridor, the route choice, the restarts and the
// temple loop, each checked against the whole transcript of the games played.
#include "common/scenes.hpp"
#include "driver/driver.hpp"
#include "tests/expected_scenes.hpp"
#include "tests/finales_expect.hpp"
#include "tests/scripted.hpp"
#include "tests/timeloop_expect.hpp"
#include "tests/transcripts.hpp"

#include <string>

namespace numeriad {
namespace {

using expected::executes;
using expected::game_start;
using expected::path;
using expected::phase;
using expected::run;
using expected::spares;
using expected::sum;
using expected::turn;

const turn loses{sum::wrong};

// Plays the script through play(), which must return with every key and line used, having shown exactly
// the expected transcript.
void expect_games(const run& r)
{
    scripted::begin(r.keys, r.lines, r.clock);
    EXPECT_TRUE(scripted::finishes(play));
    EXPECT_TRUE(scripted::same_text(r.text, scripted::transcript()));
    EXPECT_EQ(scripted::keys_left(), 0u);
    EXPECT_EQ(scripted::lines_left(), 0u);
}

// The shortest way out of each finale: a wrong answer to its first problem. The Ragniche and Techcircle
// defeats restart the game, the Infinity Trangular death ends it.
enum class finale { none, techcircle, ragniche, infinitytrangular };

void lose_first_problem(run& r, finale f)
{
    switch (f) {
    case finale::none: return;
    case finale::techcircle: {
        const expected::techcircle_finale::finale wrong_sum{"", expected::techcircle_finale::entered::off_by_one, {},
                                                            outcome::restart_game};
        const expected::techcircle_finale::script s = expected::techcircle_finale::played(wrong_sum, r.rng);
        r.append(s.transcript, s.lines);
        return;
    }
    case finale::ragniche:
        r.append(expect::entry("5") + expect::defeat("필드에서 쫓겨났다\n"), "5\n");
        return;
    case finale::infinitytrangular: {
        namespace inf = expected::infinity_finale;
        const inf::operands o = inf::operands_at(r.scene_clock); // the finale reseeds at its start
        const std::string wrong = inf::number(o.sum1_x + o.sum1_y + 1);
        inf::script shown;
        shown.entry().problem(o.sum1_x, " + ", o.sum1_y, wrong).revenge_death(inf::first_astral, "0");
        r.append(shown.text, wrong + "\n0\n");
        return;
    }
    }
}

// Whether the game goes on to a new one: every finale's first defeat restarts but Infinity Trangular's.
bool restarts(finale f) { return f == finale::techcircle || f == finale::ragniche; }

// A clock value whose first roll(50) after the reseed is r.
std::int64_t clock_for_corridor(std::int32_t r)
{
    for (std::int64_t t = scripted::default_clock;; ++t)
        if (scripted::known_rand(t).roll(50) == r) return t;
}

TEST(Driver, StartPromptAnswers)
{
    struct prompt_case {
        const char* typed;
        bool plays_first_path;
    };
    // Only 0 and -1 are special; an entry that is not a number, a number out of range included, plays the
    // first path like any other.
    const prompt_case cases[] = {{"0", false}, {"1", true}, {"2", true}, {"-2", true}, {"x", true}, {"2147483648", true}};
    for (const prompt_case& c : cases) {
        SCOPED_TRACE(c.typed);
        run r;
        game_start(r, c.typed);
        if (c.plays_first_path) {
            // The death Trangular's approach comes right after the prompt; losing to it restarts the game.
            ASSERT_FALSE(expected::death_trangular(r, loses));
            game_start(r, "0");
        }
        expect_games(r);
    }
}

TEST(Driver, MinusOneGoesStraightToTheCorridor)
{
    // Rolls 0 and 49 show no line of dots and 490 of them.
    for (const std::int32_t dots : {0, 1, 27, 49}) {
        SCOPED_TRACE(dots);
        run r(clock_for_corridor(dots));
        game_start(r, "-1");
        expected::corridor(r);
        lose_first_problem(r, finale::ragniche);
        game_start(r, "0");
        expect_games(r);
    }
}

// The tallies of the first path choose the finale after the corridor; a lost revenge ends the game there.
TEST(Driver, TheRouteChoiceFollowsTheTallies)
{
    struct route_case {
        const char* name;
        path player;
        finale follows;
    };
    const route_case cases[] = {
        {"5 spared: Techcircle", {{spares, spares, spares, spares, spares}}, finale::techcircle},
        {"5 executed, the revenge survived: Infinity Trangular",
         {{executes, executes, executes, executes, executes}, {executes, executes, executes}},
         finale::infinitytrangular},
        {"4 spared, the grey Starhand executed: Ragniche",
         {{spares, spares, spares, spares, executes}, {spares, spares, spares}}, finale::ragniche},
        {"4 executed, the grey Starhand spared: Ragniche", {{executes, executes, executes, executes, spares}},
         finale::ragniche},
        {"a lost revenge ends the game without a restart",
         {{executes, executes, executes, executes, executes}, {executes, loses, executes}}, finale::none},
    };
    for (const route_case& c : cases) {
        SCOPED_TRACE(c.name);
        run r;
        game_start(r, "1");
        const outcome way = expected::expect_path(r, c.player);
        ASSERT_EQ(way, c.follows == finale::none ? outcome::end_game : outcome::go_on);
        if (way == outcome::go_on) expected::corridor(r);
        lose_first_problem(r, c.follows);
        if (restarts(c.follows)) game_start(r, "0");
        expect_games(r);
    }
}

TEST(Driver, TheRestartedGameStartsWithFreshTallies)
{
    // The first game spares four monsters and falls to the grey Starhand; the second spares all five. With
    // tallies carried over, zabi would be 9 and the neutral route would follow instead of the mercy route.
    run r;
    game_start(r, "1");
    ASSERT_EQ(expected::expect_path(r, {{spares, spares, spares, spares, loses}}), outcome::restart_game);
    game_start(r, "1");
    ASSERT_EQ(expected::expect_path(r, {{spares, spares, spares, spares, spares}}), outcome::go_on);
    expected::corridor(r);
    lose_first_problem(r, finale::techcircle);
    game_start(r, "0");
    expect_games(r);
}

TEST(Driver, HundredsOfRestartsPlayLikeTheFirstGame)
{
    run lost;
    game_start(lost, "1");
    ASSERT_FALSE(expected::death_trangular(lost, loses));
    // With the clock standing still every game draws the same operands, so every game shows the same.
    run r;
    for (int game = 0; game < 300; ++game) r.append(lost.text, lost.lines);
    game_start(r, "0");
    expect_games(r);
}

// The neutral road into the temple: -1 at the start prompt, the corridor, and the Ragniche finale won in
// three time-loop turns and left by the flight. Every battle reseeds in the same second, so every run draws
// the same problems; only the player's choices differ.
TEST(Driver, TheTempleLoopRunsTheBattleUntilAnEndingIsShown)
{
    using expected::temple::battle;
    using expected::temple::close;
    const battle timeout_after_mercies{"", {"1", "1", "1", "1", "2"}, 0, nullptr, close::timeout, 0};
    const battle timeout_mixed{"", {"1", "2", "1", "1", "1"}, 0, nullptr, close::timeout, 0};
    const battle death_at_once{"", {}, 1, nullptr, close::death, 0};
    const battle death_no_number{"", {"2", "2"}, 3, "abc", close::death, 0};
    const battle mercy_ending{"", {"1", "1", "1", "1", "1"}, 0, nullptr, close::mercy_ending, 1};
    const battle kill_ending{"", {"2", "2", "2", "2", "2"}, 0, nullptr, close::kill_ending, 1};

    struct loop_case {
        expect::encounter turns; // what the three time-loop turns play
        const battle* battles[4];
    };
    const loop_case cases[] = {
        {expect::encounter::tri, {&timeout_after_mercies, &death_at_once, &timeout_mixed, &mercy_ending}},
        {expect::encounter::pen, {&death_no_number, &timeout_mixed, &death_at_once, &kill_ending}},
    };
    for (const loop_case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.turns));
        const std::int64_t clock = expect::clock_for(c.turns);
        run r(clock);
        game_start(r, "-1");
        expected::corridor(r);
        const expect::played road = expect::to_the_standoff(c.turns, clock);
        r.append(road.shown + expect::menu("3") + expect::flee_question("2") + expect::escape, road.lines + "3\n2\n");
        for (const battle* b : c.battles) {
            const expected::temple::script s = expected::temple::played(*b, clock);
            r.append(s.transcript, s.lines);
        }
        expect_games(r);
    }
}

} // namespace
} // namespace numeriad
