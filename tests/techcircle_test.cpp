// The Techcircle finale: the first sum, the circling and dimension passes, the win and the defeat.
#include "tests/transcripts.hpp"
#include "tests/scripted.hpp"

#include "journey/scenes.hpp"

#include <string>
#include <vector>

namespace numeriad {
namespace {

using expected::paused;
using expected::pauses_in;

const std::string face = "       00\n      0  0\n     0.  .0\n     0 __ 0\n      0  0\n       00\n\n[pause]";
const std::string attack_face = "       11\n      1  1\n     1.  .1\n     1 ~~ 1\n      1  1\n       11\n\n[pause]";

const std::string entry = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!1\n" + paused({"앗!!관대한 테크서클이 나타났다."}) + face +
                          paused({"지금까지 내 친구들과 같이 놀아주고 놓아주었군.\n", "나와도 놀아주지 않겠어..?!?!?!\n"}) +
                          attack_face + paused({"-테크서클-원형 음파!!!\n"});

const std::string circling = paused({"...\n...\n...\n..."}) + face + paused({"이 공격은 어떨까?!?!\n..."}) +
                             attack_face + paused({"-테크서클-테크놀로지 서클링!!!\n"});

const std::string dimension = paused({"...\n...\n...\n..."}) + face +
                              paused({"대체 왜 이러는 거냐고..\n", "나는 너를 없애려 했는데 너는 나에게 자비를 베풀다니!\n",
                                      "제발 그러지 마!!\n", "-테크서클-디멘션 하이라이트 서클!!!\n"});

const std::string won = face + paused({"내가...졌다...\n\n너의 그 끈기와 의지에 감명받았다.\n", "나:...\n",
                                       "나:너도 처음에는 착한 마음을 지녔을 거야...\n", "나:내가 자비를 베풀듯이,\n",
                                       "이제부터 너도 여기를 지나가는 모든사람에게 자비를 베풀어줘..\n",
                                       "테크서클이 긴 여운을 남기며 사라졌다.\n",
                                       "..........................................\n", "end of numeriad\n"});

const std::string defeat = paused({"당신은 관대한 테크서클에게 당했다!\n\n어딘가에서 웃는 소리가 들려온다.\n",
                                   "필드에서 쫓겨났다...\n"});

enum class entered { right, off_by_one, not_a_number };

struct pass {
    char kind;          // 'c' a circling pass, 'd' a dimension pass
    entered answer;
    const char* choice; // the entry at the mercy prompt, when the answer was right
};

struct finale {
    const char* name;
    entered first_sum;
    std::vector<pass> passes;
    outcome leaves;
};

const finale finales[] = {
    {"the shortest win",
     entered::right,
     {{'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'d', entered::right, "1"}},
     outcome::temple_loop},
    {"choices other than 1 repeat a pass of the same kind",
     entered::right,
     {{'c', entered::right, "0"},
      {'c', entered::right, "1"},
      {'c', entered::right, "2"},
      {'c', entered::right, "1"},
      {'c', entered::right, "-1"},
      {'c', entered::right, "mercy"}, // not a number: the choice before it, -1, stands
      {'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'d', entered::right, "0"},
      {'d', entered::right, "2"},
      {'d', entered::right, "1"}},
     outcome::temple_loop},
    {"a wrong first sum", entered::off_by_one, {}, outcome::restart_game},
    {"a first sum that is not a number", entered::not_a_number, {}, outcome::restart_game},
    {"a wrong circling product",
     entered::right,
     {{'c', entered::right, "1"}, {'c', entered::right, "0"}, {'c', entered::off_by_one, ""}},
     outcome::restart_game},
    {"a wrong dimension product",
     entered::right,
     {{'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'d', entered::right, "0"},
      {'d', entered::off_by_one, ""}},
     outcome::restart_game},
};

struct script {
    std::string lines;
    std::string transcript;
};

std::string typed(entered e, std::int32_t right)
{
    switch (e) {
    case entered::right: return std::to_string(right);
    case entered::off_by_one: return std::to_string(right + 1);
    case entered::not_a_number: return "many";
    }
    return "";
}

// Appends the typed entry to the lines and its read to the transcript.
void enter(script& s, const std::string& entry_text)
{
    s.lines += entry_text + "\n";
    s.transcript += "[ask " + entry_text + "]";
}

// The finale as played from a generator seeded at the given second, after the corridor's roll.
script played(const finale& f, std::int64_t clock)
{
    scripted::known_rand r(clock);
    r.roll(50);
    script s{"", entry};
    const std::int32_t a = r.roll(100) + 10;
    const std::int32_t b = r.roll(10000) + 9000;
    s.transcript += std::to_string(a) + "+" + std::to_string(b) + "==?!?!?!?!\n";
    enter(s, typed(f.first_sum, a + b));
    if (f.first_sum != entered::right) {
        s.transcript += defeat;
        return s;
    }
    s.transcript += paused({"대단한걸.이 공격을 가볍게 무시할 줄이야.\n"});
    for (const pass& p : f.passes) {
        const std::int32_t x = r.roll(p.kind == 'c' ? 100 : 10);
        const std::int32_t y = r.roll(10);
        s.transcript += (p.kind == 'c' ? circling : dimension) + std::to_string(x) + " * " + std::to_string(y) +
                        (p.kind == 'c' ? " = ?!?!?!?!\n" : " = ?!?!?!?!\n\n");
        enter(s, typed(p.answer, x * y));
        if (p.answer != entered::right) {
            s.transcript += defeat;
            return s;
        }
        s.transcript += "자비...1 공격...0\n";
        enter(s, p.choice);
        if (p.kind == 'c' && std::string(p.choice) == "1")
            s.transcript += paused({"내 공격을 그렇게 피하면서도 자비를 베풀겠다고?!\n"});
    }
    s.transcript += won;
    return s;
}

TEST(Techcircle, EveryWayTheFinaleIsLeft)
{
    for (const finale& f : finales) {
        const script s = played(f, scripted::default_clock);
        scripted::begin(scripted::enters(static_cast<int>(pauses_in(s.transcript))), s.lines);
        // The game was seeded before the corridor's roll; the finale goes on from there without a
        // reseed of its own, whatever the clock says by now.
        reseed();
        roll(50);
        scripted::set_clock(scripted::default_clock + 7);
        outcome left = outcome::go_on;
        ASSERT_TRUE(scripted::finishes([&] { left = techcircle(); })) << f.name;
        EXPECT_EQ(left, f.leaves) << f.name;
        EXPECT_TRUE(scripted::same_text(s.transcript, scripted::transcript())) << f.name;
        EXPECT_EQ(scripted::keys_left(), 0u) << f.name;
        EXPECT_EQ(scripted::lines_left(), 0u) << f.name;
    }
}

} // namespace
} // namespace numeriad
