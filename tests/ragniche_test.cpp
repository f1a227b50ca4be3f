// The Ragniche finale over the scripted console: the trick question, the three time-loop turns, the
// stuck time, the standoff and the flight.
#include "journey/scenes.hpp"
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

const std::string face = "           0   0         \n             _           \n\n[pause]";
const std::string startled_face = "           0   0         \n             ㅁ           \n\n[pause]";
const std::string backtrack_force = said("타임 어택-백트랙 포스!!\n");

std::string entry(std::string_view trick_typed)
{
    return said(repeated("!", 33)) + said("앗! 기록의 라그니쳬가 나타났다!!\n") + face +
           said("하...하하...하하하...하하하하...하하하하하\n") +
           said("\nNUMERIAD...\n...\n...\n..\n.\n RAGNICHE TALE\n\n\n") + said("너가 생각도 못한 공격을 준비했어!\n") +
           "1+1=?!?!?!\n[ask " + std::string(trick_typed) + "]";
}

const std::string after_trick = said("재밌군...\n하...하하...하하하...하하하하...하하하하하\n") + face +
                                said("잠깐. 설마 이게 끝이라고 생각한 건 아니겠지.\n") +
                                said("내가 왜 기록의 라그니쳬인 줄은 아는가..?!?!\n") + backtrack_force;

const std::string turn_end = time_banner + "[pause]";

std::string defeat(std::string_view thrown_out)
{
    return said("당신은 기록의 라그니쳬에게 당했다!\n\n어딘가에서 낄낄 웃는 소리가 들려온다.\n") + said(thrown_out);
}

std::string taunt(bool second)
{
    return face + (second ? "하.. 끝까지 해보겠다는 건가..?\n\n" : "") + said("용케 다시 돌아왔군.\n") +
           said("꼭 돌아오는 것만이 좋은 것이 아닐 텐데..\n\n나와 함께 이 시간속에 영원히 갇히고 싶은 거냐..?\n") +
           backtrack_force;
}

const std::string failed_time_attack = said("이제 다시 각오해라!!\n") + said(repeated("time", 4) + "tim\n") +
                                       said("젠장! 이게 어떻게 된 거야..?!?!?!\n");

const std::string stuck_time = face + said("끝까지 해보자..\n") + said("타임어택-백트렉 포스!!\n") +
                               said(repeated("time", 5) + "\n") + said("뭐..뭐야..?왜 안되는거지?\n") +
                               failed_time_attack + said("...\n...\n...") + said("기록의 라그니쳬가 당황했다.\n");

std::string menu(std::string_view typed) { return "자비...1 공격...2 도망...3\n\n[ask " + std::string(typed) + "]"; }

std::string flee_question(std::string_view typed)
{
    return startled_face + said("잠깐!! 너 어디 가는 거야..!!!\n") + said("내 이야기를 좀 들어 보고 가라고!!\n") +
           "들어 보시겠습니까? 예..1 아니오..2\n\n[ask " + std::string(typed) + "]";
}

std::string offer(std::string_view typed)
{
    return said("기록이라는 능력은 참 재밌는 것이지..\n") + said("과거와 현재를 마음대로 하는 능력...\n") +
           said("그런 의미에서 나와 함께\n") + "처음으로 돌아가지 않겠니..?!\n\n수락...1 거절...2\n\n[ask " +
           std::string(typed) + "]";
}

const std::string accepted = said("하...하하...하하하...하하하하...하하하하하!!!\n\n넌 내 술수에 걸려들었다\n") +
                             said("이 게임을, 처음부터 다시 시작하는 거야!!!!\n\n\n");
const std::string refused = said("절대 안 돼!! 여기서 나갈 순 없어!!!\n");
const std::string escape = said("안돼" + repeated("애", 16) + "!!!!!!!\n") + said("당신은 기록의 라그니쳬로부터 도망쳤다.\n") +
                           said(repeated("-", 57) + "\n") + "END OF NUMERIAD\n";

// The first clock second from which a time-loop turn draws this nansu.
std::int64_t clock_for(std::int32_t nansu)
{
    std::int64_t c = scripted::default_clock;
    while (scripted::known_rand(c).roll(10) + 1 != nansu) ++c;
    return c;
}

// Every turn reseeds from the same scripted second, so all three turns play the same encounter.
std::int64_t clock_for(encounter e)
{
    return clock_for(e == encounter::tri ? 3 : e == encounter::rec ? 1 : 2);
}

// Three won turns with both taunts, up to the standoff menu.
played to_the_standoff(encounter e, std::int64_t clock)
{
    const played turn = won(e, clock);
    return {"2\n" + turn.lines + turn.lines + turn.lines,
            entry("2") + after_trick + turn.shown + turn_end + taunt(false) + turn.shown + turn_end + taunt(true) +
                turn.shown + turn_end + stuck_time};
}

outcome run(const std::string& lines, std::int64_t clock, bool& finished)
{
    begin(scripted::enters(200), lines, clock);
    outcome way = outcome::go_on;
    finished = finishes([&] { way = ragniche(); });
    return way;
}

TEST(Ragniche, TrickQuestionAcceptsOnlyTwo)
{
    for (const char* typed : {"11", "0", "-2", "abc"}) {
        bool finished = false;
        EXPECT_EQ(run(std::string(typed) + "\n2\n", scripted::default_clock, finished), outcome::restart_game) << typed;
        EXPECT_TRUE(finished) << typed;
        EXPECT_TRUE(same_text(entry(typed) + defeat("필드에서 쫓겨났다\n"), transcript())) << typed;
        EXPECT_EQ(scripted::lines_left(), 2u) << typed;
    }
}

TEST(Ragniche, EachNansuPicksItsEncounter)
{
    struct pick {
        std::int32_t nansu;
        encounter played_by;
    };
    const pick picks[] = {
        {1, encounter::rec}, {2, encounter::pen}, {3, encounter::tri}, {4, encounter::rec}, {5, encounter::pen},
        {6, encounter::tri}, {7, encounter::rec}, {8, encounter::pen}, {9, encounter::tri}, {10, encounter::rec},
    };
    for (const pick& p : picks) {
        const std::int64_t clock = clock_for(p.nansu);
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
    EXPECT_EQ(run("2\n" + win.lines + win.lines + loss.lines, clock, finished), outcome::restart_game);
    EXPECT_TRUE(finished);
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
    struct flee_case {
        const char* typed;
        std::string after;
        outcome way;
    };
    const flee_case cases[] = {
        {"2\n", flee_question("2") + escape, outcome::temple_loop},
        {"1\n2\n", flee_question("1") + offer("2") + refused + escape, outcome::temple_loop},
        {"1\n1\n", flee_question("1") + offer("1") + accepted, outcome::restart_game},
        // Before any number, a non-number is no answer; at the offer it keeps the 1 that listened.
        {"abc\n", flee_question("abc") + escape, outcome::temple_loop},
        {"1\nabc\n", flee_question("1") + offer("abc") + accepted, outcome::restart_game},
    };
    const std::int64_t clock = clock_for(encounter::tri);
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
