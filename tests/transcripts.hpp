// Building blocks of expected transcripts, and the transcripts of the temple battle and of the two endings
// (Enter at every pause, so no key is echoed).
#pragma once

#include "tests/scripted.hpp"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace numeriad::expected {

// Each line shown, then one pause.
inline std::string paused(std::initializer_list<std::string_view> lines)
{
    // A line that ends in its own newline leaves an empty line before the marker, while "..." puts
    // the marker on the very next line. Nothing follows the marker, so the next text starts right
    // after its closing bracket.
    std::string text;
    for (const std::string_view line : lines) {
        text += line;
        text += "\n[pause]";
    }
    return text;
}

// How many keys a transcript waits for.
inline std::size_t pauses_in(std::string_view transcript)
{
    std::size_t n = 0;
    // Restarting one character further on is enough: "[pause]" cannot overlap itself, so each
    // marker counts once. An "[ask ...]" entry is not counted.
    for (std::size_t at = transcript.find("[pause]"); at != std::string_view::npos;
         at = transcript.find("[pause]", at + 1))
        ++n;
    return n;
}

// Both zabiend() and killend() finish with this. It holds five pauses, two before the dotted lines
// and three after the rule; the thousand dotted lines run through without one.
inline std::string fade_out()
{
    std::string text = paused({"...", "..."});
    for (int i = 0; i < 1000; ++i) text += "...\n";
    text += "------------------------------\n\n";
    text += paused({"End\n", "Of\n", "Numeriad\n"});
    return text;
}

// Text outside paused() is shown without waiting and runs straight into the next paused line. That
// matters for the key count: thirteen pauses here and five from fade_out() make eighteen.
inline std::string zabiend()
{
    return paused({"유클리타고라스:잠깐..\n", "유클리타고라스:진짜 네가 내 손자인가..?\n", "나: 맞습니다.\n",
                   "유클리타고라스: 이야기를 하나 들려주지...\n"}) +
           "먼 옛날의 일이야...\n\n" + paused({"난 미스매스라는 도시를 만들고, 며칠간 여행을 떠났었어...\n"}) +
           paused({"그동안 괴물들에게 내 백성들이 죽어나갔지..\n",
                   "다행히 괴물들은 내 저주에 걸려 죽이기 쉽도록 된 상태였지..\n"}) +
           "난 방심했었어...\n\n" + paused({"그중에 정신을 이상하게 만드는 괴물 데프컬러가 나를 공격했어..\n"}) +
           paused({"나는 괴물로부터 도시를 지켜야 한다는 생각이 내 머리에 계속 맴돌았고\n",
                   "거기서 난 벗어나지 못했지..\n", "아까 너를 공격한 것도 그 때문이야.\n"}) +
           "미안하다...\n\n나: ...\n\n" + paused({"나: 이제 집에 돌아갈 시간이에요..\n"}) +
           paused({"유클리타고라스:그래, 그러자고.\n"}) + fade_out();
}

inline std::string killend()
{
    std::string cry = "안 돼애애";
    // The letter takes several bytes in UTF-8, so it is appended as a string in a loop; the
    // count-and-character constructor used for the exclamation marks repeats a single char only.
    for (int i = 0; i < 27; ++i) cry += "\u3150";
    cry += std::string(32, '!');
    cry += "\n";
    // paused() receives views, so cry has to outlive the call; its characters are copied into the
    // returned text.
    return paused({"유클리타고라스: 크으으으윽...\n", "나: 할아버지? 할아버지!!\n",
                   "유클리타고라스: 한 가지만 묻겠다.. 왜 나를 할아버지라고 부르는 것이지?!\n",
                   "나: 미스매스의 창조자이자 실종된 사람..\n", "유클리타고라스: 그래.. 그게 바로 나다....\n",
                   "유클리타고라스: 으윽...으으윽...\n", "나: 안돼요.. 할아버지!!\n", cry}) +
           fade_out();
}

} // namespace numeriad::expected

// The temple battle: its texts, the problems the known rolls give, and a whole battle as played.
namespace numeriad::expected::temple {

// Carries its own pause marker, so it is joined on directly and not passed to paused(). It stands
// before intro and death_text because both copy it while they are being initialized.
inline const std::string eyes = "       0          0 \n      000        000\n       0          0\n\n[pause]";

inline const std::string intro = ".....\n\n" +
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

// This close has its own rule and a single final pause; it does not go through fade_out().
inline const std::string timeout_text =
    paused({"유클리타고라스:5턴 동안 나를 굴복시키지도, 설득시키지도 못했군!!!!\n",
            "유클리타고라스:죽어라, 어린 침입자여!!!\n",
            "나는 가가스로 공격을 피했다. 다시 신전 밖으로 도망쳐 나왔다...\n"}) +
    std::string(46, '-') + "\n\n" + paused({"End of Numeriad\n"});

// The two lines after the eyes have no pause of their own, so the next key is awaited only after
// "End".
inline const std::string death_text = eyes + "유클리타고라스: 침입자는 죽음으로서 반성 하라!!!!\n\n죽음이 엄습해 왔다...\n\n" +
                                 paused({"End\n", "Of\n", "Numeriad\n"});

inline const char* const names[5] = {
    "-원론- develop of the counting!!!\n", "-원론- Plazma Number m;ultiply!!!\n",
    "-정수론- la death brazuris!!!\n",     "-정수론- sibreath co labrinth!!!\n",
    "-정수론- sibreath co labrinth!!!\n",
};
// Indexed by turn - 1, like the other tables here. The last turn words its prompt differently,
// which is why the text is kept per turn.
inline const char* const prompts[5] = {"1...자비 2....공격", "1...자비 2....공격", "1...자비 2....공격",
                                       "1...자비 2....공격", "자비..1 공격..2"};
inline const std::string mercy_lines[5] = {
    paused({"유클리타고라스:자비를 베푼답시고 잘못을 회피하려 하지 마라!!\n", "나:할아버지를 죽이고 싶지는 않습니다!!\n"}),
    paused({"유클리타고라스:자비를 베풀어도 너의 잘못은 사라지지 않는다!!\n",
            "나: 나는 잘못을 덮으려고 자비를 베푸는 것이 아니야!!\n"}),
    paused({"유클리타고라스:자비..자비라!!\n", "나: 할아버지...제발!!\n"}),
    paused({"유클리타고라스:자비..자비라!!\n", "나: 할아버지...제발!!\n"}),
    paused({"유클리타고라스:...\n"}),
};
// Turn for turn these have as many pauses as mercy_lines (two, two, two, two, one), so choosing 1
// or 2 needs the same number of keys.
inline const std::string attack_lines[5] = {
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

// Replaces each "%d" with the next value and copies everything else as it is. The format must not
// hold more "%d" than there are values, since the iterator is not checked: "%d * %d" with {7, 3}
// gives "7 * 3".
inline std::string printed(const char* format, std::initializer_list<std::int32_t> values)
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
inline std::array<problem, 5> problems_at(std::int64_t clock)
{
    // One generator serves all five problems, so an added, dropped or reordered roll changes every
    // problem after it.
    scripted::known_rand r(clock);
    std::array<problem, 5> p;
    {
        // Declarators in one declaration are evaluated left to right, so a gets the first roll.
        // Rolling inside a call's argument list would leave that order open.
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
        // The answer goes below zero when c exceeds a * b: 2 * 2 - 50 gives -46, and played()
        // types it with its sign.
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
    // Every entry before the wrong turn must be a real string, because played() builds a
    // std::string from it. Entries from the wrong turn on are not read.
    const char* choices[5];  // the entry at each choice prompt reached
    int wrong_turn;          // the turn answered wrong (1..5), 0 when every answer is right
    const char* wrong_entry; // what is typed there; nullptr: the right answer plus one
    // Stated by whoever writes the battle; played() does not work it out from the choices, so the
    // two have to agree.
    close ends;
    std::int32_t returns;
};

// The lines hold answers and choices in the order they are asked, one per line. Keys for the
// pauses are not among them; pauses_in() on the transcript gives their number.
struct script {
    std::string lines;
    std::string transcript;
};

// What the player types and sees in one battle: the known rolls put into the battle's literal texts.
inline script played(const battle& b, std::int64_t clock)
{
    const std::array<problem, 5> p = problems_at(clock);
    script s{"", intro};
    std::string held; // the last number typed at a choice: an entry that is not a number keeps it
    for (int turn = 1; turn <= 5; ++turn) {
        const problem& q = p[static_cast<std::size_t>(turn - 1)];
        const bool wrong = turn == b.wrong_turn;
        // With a right answer of 60, a wrong turn without an entry of its own types "61".
        const std::string typed = !wrong ? std::to_string(q.right)
                                  : b.wrong_entry ? b.wrong_entry
                                                  : std::to_string(q.right + 1);
        s.lines += typed + "\n";
        s.transcript += paused({"유클리타고라스: 침입자여, 죽음을 맞이하라!!!\n"}) + eyes + names[turn - 1] + "\n" +
                        q.text + "[ask " + typed + "]";
        // A wrong answer ends the battle before the choice prompt, so that turn adds no choice to
        // either string.
        if (wrong) break;
        const std::string choice = b.choices[turn - 1];
        s.lines += choice + "\n";
        s.transcript += std::string(prompts[turn - 1]) + "\n[ask " + choice + "]";
        // After "2" on the first turn, "abc" on the second leaves held at "2" and shows the second
        // turn's attack lines. A number such as "7" does replace it, and then neither reaction is
        // shown.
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

} // namespace numeriad::expected::temple
