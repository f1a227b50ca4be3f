// The transcripts the Techcircle and Infinity Trangular finales show, built from their texts and the known
// rolls, for the scene tests of the finales and of the driver.
#pragma once

#include "tests/scripted.hpp"
#include "tests/transcripts.hpp"

#include "common/scenes.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The mercy route's finale: the first sum, the circling and dimension passes, the win and the defeat.
namespace numeriad::expected::techcircle_finale {

inline const std::string face = "       00\n      0  0\n     0.  .0\n     0 __ 0\n      0  0\n       00\n\n[pause]";
inline const std::string attack_face = "       11\n      1  1\n     1.  .1\n     1 ~~ 1\n      1  1\n       11\n\n[pause]";

inline const std::string entry = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!1\n" + paused({"앗!!관대한 테크서클이 나타났다."}) + face +
                                 paused({"지금까지 내 친구들과 같이 놀아주고 놓아주었군.\n", "나와도 놀아주지 않겠어..?!?!?!\n"}) +
                                 attack_face + paused({"-테크서클-원형 음파!!!\n"});

inline const std::string circling = paused({"...\n...\n...\n..."}) + face + paused({"이 공격은 어떨까?!?!\n..."}) +
                                    attack_face + paused({"-테크서클-테크놀로지 서클링!!!\n"});

inline const std::string dimension = paused({"...\n...\n...\n..."}) + face +
                                     paused({"대체 왜 이러는 거냐고..\n", "나는 너를 없애려 했는데 너는 나에게 자비를 베풀다니!\n",
                                             "제발 그러지 마!!\n", "-테크서클-디멘션 하이라이트 서클!!!\n"});

inline const std::string won = face + paused({"내가...졌다...\n\n너의 그 끈기와 의지에 감명받았다.\n", "나:...\n",
                                              "나:너도 처음에는 착한 마음을 지녔을 거야...\n", "나:내가 자비를 베풀듯이,\n",
                                              "이제부터 너도 여기를 지나가는 모든사람에게 자비를 베풀어줘..\n",
                                              "테크서클이 긴 여운을 남기며 사라졌다.\n",
                                              "..........................................\n", "end of numeriad\n"});

inline const std::string defeat = paused({"당신은 관대한 테크서클에게 당했다!\n\n어딘가에서 웃는 소리가 들려온다.\n",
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

struct script {
    std::string lines;
    std::string transcript;
};

inline std::string typed(entered e, std::int32_t right)
{
    switch (e) {
    case entered::right: return std::to_string(right);
    case entered::off_by_one: return std::to_string(right + 1);
    case entered::not_a_number: return "many";
    }
    return "";
}

// Appends the typed entry to the lines and its read to the transcript.
inline void enter(script& s, const std::string& entry_text)
{
    s.lines += entry_text + "\n";
    s.transcript += "[ask " + entry_text + "]";
}

// The finale as played with the game's generator where the corridor has left it: the finale does not
// reseed, so its rolls go on from there.
inline script played(const finale& f, scripted::known_rand& r)
{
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

} // namespace numeriad::expected::techcircle_finale

// The kill route's finale: the sums, the bouts, the final assault and the deaths.
namespace numeriad::expected::infinity_finale {

inline constexpr std::string_view trangular_figure =
    "        0\n       @0@\n      0+++0\n    000+++000\n   00000000000\n\n";
inline constexpr std::string_view broken_trangular_figure =
    "        0\n       @0@\n      0---0\n    000---000\n   00000000000\n\n";
inline constexpr std::string_view first_astral =
    "2010330428309481908102801284019 * 12481729434248172434981274912 = ?!?!?!?!?!?!?!?!?!?!?!?!?!\n";
inline constexpr std::string_view second_astral =
    "34131330428309481908102801284019 * 57991729434248172434981274912 = ?!?!?!?!?!?!?!?!?!?!?!?!?!\n";

// The operands a clock value gives: the entry reseed draws both sums, and every bout reseeds, so with
// the clock standing still each bout draws the same two operands again.
struct operands {
    std::int32_t sum1_x, sum1_y, sum2_x, sum2_y, bout_x, bout_y;
};

inline operands operands_at(std::int64_t clock)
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

inline std::string number(std::int32_t n) { return std::to_string(n); }

// The script transcript, built from the scene's texts in the order the player sees them.
struct script {
    std::string text;

    script& said(std::string_view line)
    {
        text += line;
        text += "\n[pause]";
        return *this;
    }
    script& figure(std::string_view lines = trangular_figure)
    {
        text += lines;
        text += "[pause]";
        return *this;
    }
    // A text shown with no pause, then the line the player typed ("end" when the script has run out).
    script& asked(std::string_view shown, std::string_view typed)
    {
        text += shown;
        text += typed == "end" ? "[ask end]\n" : "[ask " + std::string(typed) + "]";
        return *this;
    }
    script& problem(std::int32_t x, const char* op, std::int32_t y, std::string_view typed)
    {
        text += number(x) + op + number(y) + "=?!?!?!?!?!?!?!?!\n";
        text += typed == "end" ? "[ask end]\n" : "[ask " + std::string(typed) + "]";
        return *this;
    }
    script& choice(std::string_view typed) { return asked("1....자비 2....공격\n\n", typed); }

    script& entry()
    {
        said("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n").said("나: 트..트랭귤러..??\n").said("그래..\n");
        said("나!!!!!!다!!!!!!!!!!!\n").figure();
        said("나는 네가 죽인 모든 것들의 복수자!!!\n").said("인피니티 트랭귤러다!!!!!\n");
        return said("나: 얼마나 강한지 따져 봐야 하겠군...\n");
    }
    script& after_first_sum()
    {
        return said("트랭귤러: 내가 일반 몬스터 같냐? 그거 하나 맞췄다고 좋아하게?\n")
            .said("트랭귤러: 더 무서운 공격이 기다리고 있다!\n");
    }
    script& dodged()
    {
        return said("인피니티 트랭귤러는 공격을 가볍게 피했다!\n")
            .said("나: 언젠가는 공격을 받게 될 거다!!!\n")
            .said("트랭귤러: 하지만 지금은 아니지.\n");
    }
    // Entry, both sums answered right, and the first choice answered with typed.
    script& to_first_choice(const operands& o, std::string_view typed)
    {
        entry().problem(o.sum1_x, " + ", o.sum1_y, number(o.sum1_x + o.sum1_y)).after_first_sum();
        figure().problem(o.sum2_x, " + ", o.sum2_y, number(o.sum2_x + o.sum2_y));
        return choice(typed);
    }
    script& taunt(int y)
    {
        if (y == 0) return said("나: 죽어라, 이 괴물아!!\n").said("트랭귤러: 살인마는 입 다물고 있으라고!!\n");
        if (y == 1) return said("나: 날카로운 공격이다.\n").said("트랭귤러:갑자기 진지해졌군. 내가 그렇게 무섭냐??\n");
        return said("나: 이제 좀 공격을 받을 때도 되지 않았냐?\n")
            .said("트랭귤러:그래, 내가 지금 지쳐가긴 해..잠깐, 내가 지금 무슨 말을..?\n")
            .said("트랭귤러:난 절대 지치지 않아!\n");
    }
    // One bout won and ended in an attack.
    script& bout(const operands& o, int y, std::string_view typed, std::string_view chosen)
    {
        return figure().problem(o.bout_x, " - ", o.bout_y, typed).choice(chosen).taunt(y).dodged();
    }
    script& final_assault(std::string_view first_typed, std::string_view second_typed)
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
    script& death(std::string_view astral, std::string_view typed)
    {
        asked(std::string(astral) + "\n", typed);
        said("트랭귤러:잘 가게나..\n").said("죽음이 당신을 엄습했다...\n");
        return said("----------------------------------------------------------------\n").said("end of numeriad...\n");
    }
    script& revenge_death(std::string_view astral, std::string_view typed)
    {
        figure().said("트랭귤러:내 친구들과 나의 복수로!!!\n").said("너를 이 세계에서 완전히 추방하겠노라!!!\n");
        said("나: 잠깐만.. 이러러는게 아니였어..!\n").said("변명은 필요엾다!!\n").said("인피니티 카운팅-아스트랄 포스!!!\n");
        return death(astral, typed);
    }
    script& named_mercy_death(std::string_view typed)
    {
        figure().said("트랭귤러: 하! 자비.. 자비라고?!?!?!\n").said("트랭귤러: 지금 나에게 자비를 베푼 거냐??\n");
        return said("트랭귤러: 인피니티 카운팅-아스트랄 포스!!!\n").death(first_astral, typed);
    }
    script& bare_mercy_death(std::string_view typed)
    {
        figure().said("하! 자비.. 자비라고?!?!?!\n").said("지금 나에게 자비를 베푼 거냐??\n");
        return said("인피니티 카운팅-아스트랄 포스!!!\n").death(first_astral, typed);
    }
};

} // namespace numeriad::expected::infinity_finale
