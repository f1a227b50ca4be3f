// The Ragniche finale over the scripted console: the trick question, the three time-loop turns, the
// stuck time, the standoff and the flight.
#include "common/scenes.hpp"
#include "tests/scripted.hpp"
#include "tests/timeloop_expect.hpp"

#include <string>

namespace numeriad {
namespace {

using namespace expect;
using scripted::begin;
using scripted::finishes;
using scripted::same_text;
using scripted::transcript;

// Plays ragniche() once on a fresh script. The return value means something only when finished
// comes back true: if the input runs out mid-scene, way still holds its starting go_on, so a test
// has to check both.
outcome run(const std::string& lines, std::int64_t clock, bool& finished)
{
    // The 200 Enters serve the scene's pauses and no test here counts what is left of them; the
    // typed lines are what decides how far a run gets.
    begin(scripted::enters(200), lines, clock);
    outcome way = outcome::go_on;
    // way is assigned only if ragniche() returns; when the script runs dry the call is cut short
    // and finishes() gives false.
    finished = finishes([&] { way = ragniche(); });
    return way;
}

// A wrong answer ends the scene at once, with a defeat text that has no trailing dots, unlike the
// one after a lost turn.
TEST(Ragniche, TrickQuestionAcceptsOnlyTwo)
{
    for (const char* typed : {"11", "0", "-2", "abc"}) {
        bool finished = false;
        EXPECT_EQ(run(std::string(typed) + "\n2\n", scripted::default_clock, finished), outcome::restart_game) << typed;
        EXPECT_TRUE(finished) << typed;
        EXPECT_TRUE(same_text(entry(typed) + defeat("필드에서 쫓겨났다\n"), transcript())) << typed;
        // lines_left() counts bytes, not lines: the unread "2\n" is 2 bytes. The right answer
        // waits behind each wrong one, so a scene that asked again would consume it and fail here.
        EXPECT_EQ(scripted::lines_left(), 2u) << typed;
    }
}

TEST(Ragniche, EachNansuPicksItsEncounter)
{
    // A nansu from the clock and the encounter it must lead to.
    struct pick {
        std::int32_t nansu;
        encounter played_by;
    };
    // The encounters repeat every three: remainder 1 by 3 gives rec, 2 gives pen, 0 gives tri, so
    // 10 is rec again.
    const pick picks[] = {
        {1, encounter::rec}, {2, encounter::pen}, {3, encounter::tri}, {4, encounter::rec}, {5, encounter::pen},
        {6, encounter::tri}, {7, encounter::rec}, {8, encounter::pen}, {9, encounter::tri}, {10, encounter::rec},
    };
    for (const pick& p : picks) {
        const std::int64_t clock = clock_for(p.nansu);
        // Losing the first turn is enough to identify the encounter, since its text is in the
        // transcript and the scene then ends.
        const played turn = lost(p.played_by, clock);
        bool finished = false;
        EXPECT_EQ(run("2\n" + turn.lines, clock, finished), outcome::restart_game) << "nansu " << p.nansu;
        EXPECT_TRUE(finished);
        EXPECT_TRUE(same_text(entry("2") + after_trick + turn.shown + turn_end + defeat("필드에서 쫓겨났다...\n"),
                              transcript()))
            << "nansu " << p.nansu;
    }
}

TEST(Ragniche, ThreeWonTurnsThenTheEscape)
{
    for (const encounter e : {encounter::tri, encounter::rec, encounter::pen}) {
        const std::int64_t clock = clock_for(e);
        const played road = to_the_standoff(e, clock);
        bool finished = false;
        // At the menu 3 chooses flight, then 2 answers the flee question and leads to the escape.
        EXPECT_EQ(run(road.lines + "3\n2\n", clock, finished), outcome::temple_loop) << static_cast<int>(e);
        EXPECT_TRUE(finished);
        EXPECT_TRUE(same_text(road.shown + menu("3") + flee_question("2") + escape, transcript()))
            << static_cast<int>(e);
        EXPECT_EQ(scripted::lines_left(), 0u);
    }
}

TEST(Ragniche, ALossInTheThirdTurn)
{
    const std::int64_t clock = clock_for(encounter::tri);
    const played win = won(encounter::tri, clock);
    const played loss = lost(encounter::tri, clock);
    bool finished = false;
    // The leading 2 passes the trick question. One win's lines and text stand for both the first
    // and second turns, so those turns must play out identically.
    EXPECT_EQ(run("2\n" + win.lines + win.lines + loss.lines, clock, finished), outcome::restart_game);
    EXPECT_TRUE(finished);
    // The taunt differs between the first win and the second, and a lost turn goes from its end
    // straight to the defeat with no taunt.
    EXPECT_TRUE(same_text(entry("2") + after_trick + win.shown + turn_end + taunt(false) + win.shown + turn_end +
                              taunt(true) + loss.shown + turn_end + defeat("필드에서 쫓겨났다...\n"),
                          transcript()));
}

TEST(Ragniche, StandoffMenuEndsOnlyOnThree)
{
    const std::int64_t clock = clock_for(encounter::tri);
    const played road = to_the_standoff(encounter::tri, clock);
    bool finished = false;
    // "abc" keeps the choice before it, 1.
    EXPECT_EQ(run(road.lines + "1\nabc\n2\n0\n4\n-1\n3\n2\n", clock, finished), outcome::temple_loop);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(same_text(road.shown + menu("1") + said("자비 따위 바라지도 않는다!!\n") + failed_time_attack +
                              menu("abc") + said("자비 따위 바라지도 않는다!!\n") + failed_time_attack + menu("2") + said("하! 이 상황에 나에게 공격이라고..?!?!\n\n라그니쳬는 가볍게 공격을 피했다.\n") +
                              failed_time_attack + menu("0") + failed_time_attack + menu("4") + failed_time_attack +
                              menu("-1") + failed_time_attack + menu("3") +
                              flee_question("2") + escape,
                          transcript()));

    // A closed input ends the game at the menu instead of asking for ever.
    EXPECT_EQ(run(road.lines + "1\n", clock, finished), outcome::go_on);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(same_text(road.shown + menu("1") + said("자비 따위 바라지도 않는다!!\n") + failed_time_attack +
                              "자비...1 공격...2 도망...3\n\n[ask end]\n",
                          transcript()));
}

TEST(Ragniche, FleeBranches)
{
    // typed holds whole lines, newlines included, read after the menu's 3; after is the text
    // expected from the flee question on.
    struct flee_case {
        const char* typed;
        std::string after;
        outcome way;
    };
    // Answering 2 at the flee question escapes directly. Answering 1 brings the offer, where 2
    // refuses and still escapes, while 1 accepts and restarts the game.
    const flee_case cases[] = {
        {"2\n", flee_question("2") + escape, outcome::temple_loop},
        {"1\n2\n", flee_question("1") + offer("2") + refused + escape, outcome::temple_loop},
        {"1\n1\n", flee_question("1") + offer("1") + accepted, outcome::restart_game},
        // Before any number, a non-number is no answer; at the offer it keeps the 1 that listened.
        {"abc\n", flee_question("abc") + escape, outcome::temple_loop},
        {"1\nabc\n", flee_question("1") + offer("abc") + accepted, outcome::restart_game},
    };
    const std::int64_t clock = clock_for(encounter::tri);
    // One road serves every case, because each run() begins the script again from the same clock.
    const played road = to_the_standoff(encounter::tri, clock);
    for (const flee_case& c : cases) {
        bool finished = false;
        EXPECT_EQ(run(road.lines + "3\n" + c.typed, clock, finished), c.way) << c.typed;
        EXPECT_TRUE(finished) << c.typed;
        EXPECT_TRUE(same_text(road.shown + menu("3") + c.after, transcript())) << c.typed;
    }
}

} // namespace
} // namespace numeriad
