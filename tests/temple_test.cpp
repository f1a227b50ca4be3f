// The temple battle: five turns of problems and choices, and the four ways a battle ends.
#include "tests/transcripts.hpp"
#include "tests/scripted.hpp"

#include "journey/scenes.hpp"

#include <array>
#include <string>

namespace numeriad {
namespace {

using expected::paused;
using expected::pauses_in;

const std::string eyes = "       0          0 \n      000        000\n       0          0\n\n[pause]";

const std::string intro = ".....\n\n" +
                          paused({"인줄알았지..?\n", "이 마을에서 나갈 방법은 단 하나뿐\n",
                                  "마을 중앙에 있는 유클리타고라스의 신전에서 워프머신을 타는 것...\n",
                                  "일단 신전 안으로 이동했다...\n", "...\n", "...\n", "...\n",
                                  "어둠 속에서 두 눈이 반짝였다...\n"}) +
                          "설마....\n\n" + eyes +
                          paused({"유클리타고라스:나는 유클리타고라스다!!!\n",
                                  "유클리타고라스:누가 감히 이 신성한 마을에!!!\n", "발을 들여놓는 거냐!!!!\n",
                                  "나:할.. 할아버지?\n", "유클리타고라스:나는 네가 누군지 관심없다!!\n",
                                  "유클리타고라스:오직 가소로운 침입자 한 명만 보일 뿐!!!\n",
                                  "유클리타고라스는 5턴 안에 승부가 결정난다! 그 안에 설득시키거나 없애야 한다!\n"});

const std::string timeout_text =
    paused({"유클리타고라스:5턴 동안 나를 굴복시키지도, 설득시키지도 못했군!!!!\n",
            "유클리타고라스:죽어라, 어린 침입자여!!!\n",
            "나는 가가스로 공격을 피했다. 다시 신전 밖으로 도망쳐 나왔다...\n"}) +
    std::string(46, '-') + "\n\n" + paused({"End of Numeriad\n"});

const std::string death_text = eyes + "유클리타고라스: 침입자는 죽음으로서 반성 하라!!!!\n\n죽음이 엄습해 왔다...\n\n" +
                          paused({"End\n", "Of\n", "Numeriad\n"});

const char* const names[5] = {
    "-원론- develop of the counting!!!\n", "-원론- Plazma Number m;ultiply!!!\n",
    "-정수론- la death brazuris!!!\n",     "-정수론- sibreath co labrinth!!!\n",
    "-정수론- sibreath co labrinth!!!\n",
};
const char* const prompts[5] = {"1...자비 2....공격", "1...자비 2....공격", "1...자비 2....공격",
                                "1...자비 2....공격", "자비..1 공격..2"};
const std::string mercy_lines[5] = {
    paused({"유클리타고라스:자비를 베푼답시고 잘못을 회피하려 하지 마라!!\n", "나:할아버지를 죽이고 싶지는 않습니다!!\n"}),
    paused({"유클리타고라스:자비를 베풀어도 너의 잘못은 사라지지 않는다!!\n",
            "나: 나는 잘못을 덮으려고 자비를 베푸는 것이 아니야!!\n"}),
    paused({"유클리타고라스:자비..자비라!!\n", "나: 할아버지...제발!!\n"}),
    paused({"유클리타고라스:자비..자비라!!\n", "나: 할아버지...제발!!\n"}),
    paused({"유클리타고라스:...\n"}),
};
const std::string attack_lines[5] = {
    paused({"유클리타고라스:감히 나에게 공격을 하다니!!\n", "나: 어쩔 수 없는 선택이었어요!!\n"}),
    paused({"유클리타고라스:크윽. 하지만 이깟 공격이 나에게 먹힐 것 같냐!!!!\n", "나: 죽으라고 한 공격이 아닙니다!!\n"}),
    paused({"유클리타고라스:이깟 공격은 나에게 일간의 데미지도 주지 못한다!!!!\n", "나: 제발...!!\n"}),
    paused({"유클리타고라스:이깟 공격은 나에게 일간의 데미지도 주지 못한다!!!!\n", "나: 제발...!!\n"}),
    paused({"유클리타고라스:크윽!!!\n"}),
};

struct problem {
    std::string text;
    std::int32_t right;
};

std::string printed(const char* format, std::initializer_list<std::int32_t> values)
{
    std::string text;
    auto value = values.begin();
    for (const char* f = format; *f != '\0'; ++f) {
        if (f[0] == '%' && f[1] == 'd') {
            text += std::to_string(*value++);
            ++f;
        } else {
            text += *f;
        }
    }
    return text;
}

// The five problems of a battle reseeded at the given second, operands drawn in the order of the turns.
std::array<problem, 5> problems_at(std::int64_t clock)
{
    scripted::known_rand r(clock);
    std::array<problem, 5> p;
    {
        const std::int32_t a = r.roll(1000), b = r.roll(1000), c = r.roll(1000);
        p[0] = {printed("%d + %d + %d =?!?!?!?!?!\n", {a, b, c}), a + b + c};
    }
    {
        const std::int32_t a = r.roll(10) + 2, b = r.roll(10) + 2, c = r.roll(10) + 2;
        p[1] = {printed("%d * %d * %d =?!?!?!?!?!\n", {a, b, c}), a * b * c};
    }
    {
        const std::int32_t a = r.roll(1000) + 2, b = r.roll(10) + 2, c = r.roll(1000) + 2;
        p[2] = {printed("%d * %d + %d =?!?!?!?!?!\n", {a, b, c}), a * b + c};
    }
    {
        const std::int32_t a = r.roll(1000) + 2, b = r.roll(10) + 2, c = r.roll(100) + 2;
        p[3] = {printed("%d * %d - %d =?!?!?!?!?!\n", {a, b, c}), a * b - c};
    }
    {
        const std::int32_t a = r.roll(10) + 2, b = r.roll(10) + 2, c = r.roll(10) + 2, d = r.roll(10) + 2;
        p[4] = {printed("%d * %d * %d * %d=?!?!?!?!?!\n", {a, b, c, d}), a * b * c * d};
    }
    return p;
}

enum class close { mercy_ending, kill_ending, timeout, death };

struct battle {
    const char* name;
    const char* choices[5];  // the entry at each choice prompt reached
    int wrong_turn;          // the turn answered wrong (1..5), 0 when every answer is right
    const char* wrong_entry; // what is typed there; nullptr: the right answer plus one
    close ends;
    std::int32_t returns;
};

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

struct script {
    std::string lines;
    std::string transcript;
};

// What the player types and sees in one battle: the known rolls put into the battle's literal texts.
script played(const battle& b, std::int64_t clock)
{
    const std::array<problem, 5> p = problems_at(clock);
    script s{"", intro};
    std::string held; // the last number typed at a choice: an entry that is not a number keeps it
    for (int turn = 1; turn <= 5; ++turn) {
        const problem& q = p[static_cast<std::size_t>(turn - 1)];
        const bool wrong = turn == b.wrong_turn;
        const std::string typed = !wrong ? std::to_string(q.right)
                                  : b.wrong_entry ? b.wrong_entry
                                                  : std::to_string(q.right + 1);
        s.lines += typed + "\n";
        s.transcript += paused({"유클리타고라스: 침입자여, 죽음을 맞이하라!!!\n"}) + eyes + names[turn - 1] + "\n" +
                        q.text + "[ask " + typed + "]";
        if (wrong) break;
        const std::string choice = b.choices[turn - 1];
        s.lines += choice + "\n";
        s.transcript += std::string(prompts[turn - 1]) + "\n[ask " + choice + "]";
        if (!choice.empty() && choice.find_first_not_of("-0123456789") == std::string::npos) held = choice;
        if (held == "1") s.transcript += mercy_lines[turn - 1];
        if (held == "2") s.transcript += attack_lines[turn - 1];
    }
    switch (b.ends) {
    case close::mercy_ending: s.transcript += expected::zabiend(); break;
    case close::kill_ending: s.transcript += expected::killend(); break;
    case close::timeout: s.transcript += timeout_text; break;
    case close::death: s.transcript += death_text; break;
    }
    return s;
}

// Runs one battle after some rolls of an earlier scene, which the battle's own reseed makes no matter.
std::int32_t run(const script& s, std::int64_t clock)
{
    scripted::begin(scripted::enters(static_cast<int>(pauses_in(s.transcript))), s.lines, clock);
    std::int32_t result = -1;
    roll(50);
    roll(100);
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
    std::int64_t clock = scripted::default_clock;
    while (problems_at(clock)[3].right >= 0) ++clock;
    ASSERT_LT(clock, scripted::default_clock + 100000);
    const script s = played(battles[0], clock);
    ASSERT_NE(s.lines.find("\n-"), std::string::npos);
    EXPECT_EQ(run(s, clock), 1);
    EXPECT_TRUE(scripted::same_text(s.transcript, scripted::transcript()));
}

TEST(Temple, ALostBattleLeavesNothingToTheNext)
{
    // Two battles in the same second: the second draws the same operands and starts from no mercies.
    const script first = played(battles[3], scripted::default_clock);
    const script second = played(battles[0], scripted::default_clock);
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
