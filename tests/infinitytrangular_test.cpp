// The kill route's finale: the survivor's road into the temple, the five deaths and the bouts' answers.
#include "journey/scenes.hpp"
#include "tests/scripted.hpp"

#include <string>
#include <string_view>

namespace numeriad {
namespace {

using scripted::begin;
using scripted::finishes;
using scripted::same_text;
using scripted::transcript;

constexpr std::string_view trangular_figure =
    "        0\n       @0@\n      0+++0\n    000+++000\n   00000000000\n\n";
constexpr std::string_view broken_trangular_figure =
    "        0\n       @0@\n      0---0\n    000---000\n   00000000000\n\n";
constexpr std::string_view first_astral =
    "2010330428309481908102801284019 * 12481729434248172434981274912 = ?!?!?!?!?!?!?!?!?!?!?!?!?!\n";
constexpr std::string_view second_astral =
    "34131330428309481908102801284019 * 57991729434248172434981274912 = ?!?!?!?!?!?!?!?!?!?!?!?!?!\n";

// The operands a clock value gives: the entry reseed draws both sums, and every bout reseeds, so with
// the clock standing still each bout draws the same two operands again.
struct operands {
    std::int32_t sum1_x, sum1_y, sum2_x, sum2_y, bout_x, bout_y;
};

operands operands_at(std::int64_t clock)
{
    scripted::known_rand entry(clock);
    operands o{};
    o.sum1_x = entry.roll(10000);
    o.sum1_y = entry.roll(10000);
    o.sum2_x = entry.roll(100000);
    o.sum2_y = entry.roll(100000);
    scripted::known_rand bout(clock);
    o.bout_x = bout.roll(10000);
    o.bout_y = bout.roll(1000);
    return o;
}

std::string number(std::int32_t n) { return std::to_string(n); }

// The expected transcript, built from the scene's texts in the order the player sees them.
struct expected {
    std::string text;

    expected& said(std::string_view line)
    {
        text += line;
        text += "\n[pause]";
        return *this;
    }
    expected& figure(std::string_view lines = trangular_figure)
    {
        text += lines;
        text += "[pause]";
        return *this;
    }
    // A text shown with no pause, then the line the player typed ("end" when the script has run out).
    expected& asked(std::string_view shown, std::string_view typed)
    {
        text += shown;
        text += typed == "end" ? "[ask end]\n" : "[ask " + std::string(typed) + "]";
        return *this;
    }
    expected& problem(std::int32_t x, const char* op, std::int32_t y, std::string_view typed)
    {
        text += number(x) + op + number(y) + "=?!?!?!?!?!?!?!?!\n";
        text += typed == "end" ? "[ask end]\n" : "[ask " + std::string(typed) + "]";
        return *this;
    }
    expected& choice(std::string_view typed) { return asked("1....자비 2....공격\n\n", typed); }

    expected& entry()
    {
        said("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n").said("나: 트..트랭귤러..??\n").said("그래..\n");
        said("나!!!!!!다!!!!!!!!!!!\n").figure();
        said("나는 네가 죽인 모든 것들의 복수자!!!\n").said("인피니티 트랭귤러다!!!!!\n");
        return said("나: 얼마나 강한지 따져 봐야 하겠군...\n");
    }
    expected& after_first_sum()
    {
        return said("트랭귤러: 내가 일반 몬스터 같냐? 그거 하나 맞췄다고 좋아하게?\n")
            .said("트랭귤러: 더 무서운 공격이 기다리고 있다!\n");
    }
    expected& dodged()
    {
        return said("인피니티 트랭귤러는 공격을 가볍게 피했다!\n")
            .said("나: 언젠가는 공격을 받게 될 거다!!!\n")
            .said("트랭귤러: 하지만 지금은 아니지.\n");
    }
    // Entry, both sums answered right, and the first choice answered with typed.
    expected& to_first_choice(const operands& o, std::string_view typed)
    {
        entry().problem(o.sum1_x, " + ", o.sum1_y, number(o.sum1_x + o.sum1_y)).after_first_sum();
        figure().problem(o.sum2_x, " + ", o.sum2_y, number(o.sum2_x + o.sum2_y));
        return choice(typed);
    }
    expected& taunt(int y)
    {
        if (y == 0) return said("나: 죽어라, 이 괴물아!!\n").said("트랭귤러: 살인마는 입 다물고 있으라고!!\n");
        if (y == 1) return said("나: 날카로운 공격이다.\n").said("트랭귤러:갑자기 진지해졌군. 내가 그렇게 무섭냐??\n");
        return said("나: 이제 좀 공격을 받을 때도 되지 않았냐?\n")
            .said("트랭귤러:그래, 내가 지금 지쳐가긴 해..잠깐, 내가 지금 무슨 말을..?\n")
            .said("트랭귤러:난 절대 지치지 않아!\n");
    }
    // One bout won and ended in an attack.
    expected& bout(const operands& o, int y, std::string_view typed, std::string_view chosen)
    {
        return figure().problem(o.bout_x, " - ", o.bout_y, typed).choice(chosen).taunt(y).dodged();
    }
    expected& final_assault(std::string_view first_typed, std::string_view second_typed)
    {
        said("트랭귤러가 힘들어하는 것이 눈에 보인다\n").figure();
        said("트랭귤러: 내 턴이 끝나면 너는 나를 죽이겠지!!\n").said("트랭귤러: 그러니까 나는 내 턴을 계속할 거야!!\n");
        said("나: 그럴 일은 없다!\n").asked("트랭귤러가 잠들었다.\n\n공격....아무 키나 누르시오 \n", first_typed);
        said("트랭귤러를 공격했다.\n").said("트랭귤러가 공격을 피했다.\n");
        said("트랭귤러:내가 그런 자잘한 술수에 넘어갈 것 같냐?\n").asked("공격...아무키나 누르시오.\n\n", second_typed);
        said("트랭귤러를 공격했다.\n").said("트랭귤러: 아무리 공격해도 나는....나는....\n");
        said("트랭귤러의 무게중심에 공격을 꽂아넣었다!!!!\n").figure(broken_trangular_figure);
        said("트랭귤러: 안 돼애애애애애애애애애애애애애애애애!!!!!!!!\n").said("트랭귤러가 재로 변해서 사라졌다.\n");
        said("나: 이게.......\n").said("끝인가....\n").said("-------------------------------------\n");
        return said("end of numeriad\n");
    }
    expected& death(std::string_view astral, std::string_view typed)
    {
        asked(std::string(astral) + "\n", typed);
        said("트랭귤러:잘 가게나..\n").said("죽음이 당신을 엄습했다...\n");
        return said("----------------------------------------------------------------\n").said("end of numeriad...\n");
    }
    expected& revenge_death(std::string_view astral, std::string_view typed)
    {
        figure().said("트랭귤러:내 친구들과 나의 복수로!!!\n").said("너를 이 세계에서 완전히 추방하겠노라!!!\n");
        said("나: 잠깐만.. 이러러는게 아니였어..!\n").said("변명은 필요엾다!!\n").said("인피니티 카운팅-아스트랄 포스!!!\n");
        return death(astral, typed);
    }
    expected& named_mercy_death(std::string_view typed)
    {
        figure().said("트랭귤러: 하! 자비.. 자비라고?!?!?!\n").said("트랭귤러: 지금 나에게 자비를 베푼 거냐??\n");
        return said("트랭귤러: 인피니티 카운팅-아스트랄 포스!!!\n").death(first_astral, typed);
    }
    expected& bare_mercy_death(std::string_view typed)
    {
        figure().said("하! 자비.. 자비라고?!?!?!\n").said("지금 나에게 자비를 베푼 거냐??\n");
        return said("인피니티 카운팅-아스트랄 포스!!!\n").death(first_astral, typed);
    }
};

std::string lines_of(std::initializer_list<std::string_view> typed)
{
    std::string lines;
    for (std::string_view line : typed) {
        lines += line;
        lines += '\n';
    }
    return lines;
}

TEST(InfinityTrangular, TheSurvivorStrikesItDownAndGoesToTheTemple)
{
    const operands o = operands_at(scripted::default_clock);
    // The second sum's operands come from the whole 15-bit range, not from that of the first sum.
    ASSERT_GT(o.sum2_x, 9999);
    ASSERT_GT(o.sum2_y, 9999);
    const std::string diff = number(o.bout_x - o.bout_y);
    const std::string sum1 = number(o.sum1_x + o.sum1_y);
    const std::string sum2 = number(o.sum2_x + o.sum2_y);
    begin(scripted::enters(200), lines_of({sum1, sum2, "2", diff, "0", diff, "-1", diff, "7", "1", "1"}));
    outcome r = outcome::go_on;
    ASSERT_TRUE(finishes([&] { r = infinitytrangular(); }));
    EXPECT_EQ(r, outcome::temple_loop);
    expected e;
    e.to_first_choice(o, "2").dodged();
    e.bout(o, 0, diff, "0").bout(o, 1, diff, "-1").bout(o, 2, diff, "7");
    e.final_assault("1", "1");
    EXPECT_TRUE(same_text(e.text, transcript()));
    EXPECT_EQ(scripted::lines_left(), 0u);
}

TEST(InfinityTrangular, EveryChoiceButOneIsAnAttack)
{
    const operands o = operands_at(scripted::default_clock);
    const std::string sum1 = number(o.sum1_x + o.sum1_y);
    const std::string sum2 = number(o.sum2_x + o.sum2_y);
    for (std::string_view chosen : {"2", "0", "-1", "-2147483648", "2147483647", "11", "abc"}) {
        begin(scripted::enters(200), lines_of({sum1, sum2, chosen}));
        // The script runs out at the first bout's difference, after the attack has been dodged.
        EXPECT_FALSE(finishes([] { infinitytrangular(); }));
        expected e;
        e.to_first_choice(o, chosen).dodged().figure().problem(o.bout_x, " - ", o.bout_y, "end");
        EXPECT_TRUE(same_text(e.text, transcript())) << "chose " << chosen;
    }
}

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
    const std::string wrong_diff = number(o.bout_x - o.bout_y + 1);

    const auto entry_to_second_sum = [&](std::string_view typed) {
        expected e;
        e.entry().problem(o.sum1_x, " + ", o.sum1_y, sum1).after_first_sum();
        e.figure().problem(o.sum2_x, " + ", o.sum2_y, typed);
        return e;
    };
    const death_case cases[] = {
        {"wrong first sum", lines_of({number(o.sum1_x + o.sum1_y - 1), "0"}),
         expected{}.entry().problem(o.sum1_x, " + ", o.sum1_y, number(o.sum1_x + o.sum1_y - 1))
             .revenge_death(first_astral, "0").text},
        {"first sum not a number", lines_of({"abc", "-7"}),
         expected{}.entry().problem(o.sum1_x, " + ", o.sum1_y, "abc").revenge_death(first_astral, "-7").text},
        {"wrong second sum", lines_of({sum1, sum1, "99"}),
         entry_to_second_sum(sum1).revenge_death(second_astral, "99").text},
        {"wrong difference in the third bout", lines_of({sum1, sum2, "2", diff, "2", diff, "2", wrong_diff, "x"}),
         expected{}.to_first_choice(o, "2").dodged().bout(o, 0, diff, "2").bout(o, 1, diff, "2")
             .figure().problem(o.bout_x, " - ", o.bout_y, wrong_diff).revenge_death(first_astral, "x").text},
        {"mercy after the second sum", lines_of({sum1, sum2, "1", "24835982092012850921"}),
         expected{}.to_first_choice(o, "1").named_mercy_death("24835982092012850921").text},
        {"mercy in the first bout", lines_of({sum1, sum2, "2", diff, "1", "5"}),
         expected{}.to_first_choice(o, "2").dodged().figure().problem(o.bout_x, " - ", o.bout_y, diff)
             .choice("1").bare_mercy_death("5").text},
        {"mercy in the second bout", lines_of({sum1, sum2, "2", diff, "2", diff, "1", "0"}),
         expected{}.to_first_choice(o, "2").dodged().bout(o, 0, diff, "2").figure()
             .problem(o.bout_x, " - ", o.bout_y, diff).choice("1").bare_mercy_death("0").text},
    };
    for (const death_case& c : cases) {
        begin(scripted::enters(200), c.lines);
        outcome r = outcome::go_on;
        ASSERT_TRUE(finishes([&] { r = infinitytrangular(); })) << c.name;
        EXPECT_EQ(r, outcome::end_game) << c.name;
        EXPECT_TRUE(same_text(c.shown, transcript())) << c.name;
        EXPECT_EQ(scripted::lines_left(), 0u) << c.name;
    }
}

TEST(InfinityTrangular, ANegativeDifferenceIsTypedWithItsMinus)
{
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
    expected e;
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
    begin(scripted::enters(200), lines_of({sum1, sum2, "2", diff, "2", "abc", "x"}));
    EXPECT_FALSE(finishes([] { infinitytrangular(); }));
    expected e;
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
    begin(scripted::enters(200), lines_of({sum1, sum2, "2", diff, "2", diff, "2", diff, "2", "a", "공격!", "5"}));
    outcome r = outcome::go_on;
    answer next;
    ASSERT_TRUE(finishes([&] {
        r = infinitytrangular();
        ask(next); // the temple's first ask
    }));
    EXPECT_EQ(r, outcome::temple_loop);
    EXPECT_EQ(next, 5);
    expected e;
    e.to_first_choice(o, "2").dodged().bout(o, 0, diff, "2").bout(o, 1, diff, "2").bout(o, 2, diff, "2");
    e.final_assault("a", "공격!").text += "[ask 5]";
    EXPECT_TRUE(same_text(e.text, transcript()));
}

} // namespace
} // namespace numeriad
