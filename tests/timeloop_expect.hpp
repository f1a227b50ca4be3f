// What the time-loop encounters show, built from their lines and the known rolls, for the scene tests of
// the encounters and of the Ragniche finale.
#pragma once

#include "tests/scripted.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace numeriad::expect {

// A show followed by a pause.
inline std::string said(std::string_view text) { return std::string(text) + "\n[pause]"; }

inline std::string repeated(std::string_view text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

inline const std::string time_banner = repeated("time", 12) + "\n\n";

inline std::string problem(std::int32_t a, std::int32_t b, std::string_view typed)
{
    return std::to_string(a) + " + " + std::to_string(b) + " = ?!?!?!?!\n\n[ask " + std::string(typed) + "]";
}

struct operands {
    std::int32_t a;
    std::int32_t b;
};

// The operands of each encounter when its time-loop turn was seeded with clock: tri and rec reseed in
// the same second, pen goes on after the turn's pick.
inline operands tri_operands(std::int64_t clock)
{
    scripted::known_rand k(clock);
    const std::int32_t a = k.roll(100);
    return {a, k.roll(100)};
}
inline operands rec_operands(std::int64_t clock)
{
    scripted::known_rand k(clock);
    k.roll(50);
    const std::int32_t a = k.roll(1000);
    return {a, k.roll(1000)};
}
inline operands pen_first_operands(std::int64_t clock)
{
    scripted::known_rand k(clock);
    k.roll(10);
    const std::int32_t a = k.roll(1000) + 100;
    return {a, k.roll(1000) + 100};
}
inline operands pen_second_operands(std::int64_t clock)
{
    scripted::known_rand k(clock);
    k.roll(10);
    k.roll(1000);
    k.roll(1000);
    const std::int32_t a = k.roll(10000) + 1000;
    return {a, k.roll(10000) + 1000};
}

inline std::string right(operands o) { return std::to_string(o.a + o.b); }
inline std::string wrong(operands o) { return std::to_string(o.a + o.b + 1); }

// tri: from the banner to the answer line, then either ending.
inline std::string tri_opening(operands o, std::string_view typed)
{
    return time_banner + "...\n...\n...\n[pause]" + "   0\n  @0@\n0000000\n[pause]" +
           said("앗! 죽음의 트랭귤러가 나타났다!\n") + said("죽음의 트랭귤러가 죽음의 배틀을 걸어왓다!\n") +
           said("트랭귤러:나는 죽음이다!!!\n") + problem(o.a, o.b, typed) +
           said("나: 답은 이것이다 이 삼각형 괴물아!\n");
}
inline const std::string tri_won =
    said("트랭귤러:하...하하..하하하..\n") + said("트랭귤러:난 과거에 묻힌 나그네일 뿐이라고..\n");
inline const std::string tri_lost = said("트랭귤러:하..하하..하하하..\n") + said("트랭귤러:시간이 기뻐 하겠군..\n");

// rec: from the banner to the answer line, then either ending; a won rec ends on the unanswered prompt.
inline std::string rec_opening(operands o, std::string_view typed)
{
    return time_banner + repeated("...\n[pause]", 3) + "0000000\n00@0@00\n0000000\n[pause]" +
           said("앗! 혼돈의 렉랭귤러가 나타났다!\n") + said("혼돈의 렉랭귤러가 죽음의 배틀을 걸어왓다!\n") +
           said("렉텡귤러:혼돈을 막을 사람은 없다!!!\n") + problem(o.a, o.b, typed) +
           said("나: 답은 이것이다 이 사각형 괴물아!\n");
}
inline std::string rec_won(std::string_view retort_typed, std::string_view retort_line)
{
    return said("승리를 거뒀다!\n") + "대사를 말하고 싶다면 0과 1중 아무 키나 누르십시오.\n\n[ask " +
           std::string(retort_typed) + "]" + said(retort_line) + said("렉랭귤러:하..하하..하하하..\n") +
           said("렉텡귤러:시간은 아무도 막을 수 없다고들 하지.\n") + "자비...1 처형...0\n\n";
}
inline const std::string rec_lost =
    said("렉텡귤러:하..하하..하하하...\n") + said("렉텡귤러:시간이 기뻐 하겠군....\n");

// pen: the first problem, the second problem, and the endings.
inline std::string pen_opening(operands o, std::string_view typed)
{
    return time_banner + repeated("...\n[pause]", 3) + "   0\n  000\n00@0@00\n 00000\n  000\n[pause]" +
           said("앗! 화염의 펜타킬러가 나타났다!\n") + said("앗! 화염의 펜타킬러가 나타났다!\n") +
           said("화염의 펜타킬러가 죽음의 배틀을 걸어왔다!\n") + said("펜타킬러:내 화염을 막아 보시지!!!\n") +
           problem(o.a, o.b, typed) + said("나: 답은 이것이다 이 오각형 괴물아!\n");
}
inline std::string pen_second(operands o, std::string_view typed)
{
    return said("펜타킬러: 아직이다! 나는 체력이 반이나 남아있는데 너는 어떨까..?!\n") +
           said("펜타킬러:이번에도 버틸 수 있을까?!\n") + problem(o.a, o.b, typed) +
           said("나: 답은 이것이다 이 오각형 괴물아!\n");
}
inline std::string pen_won(std::string_view retort_typed, std::string_view retort_lines)
{
    return said("승리를 거뒀다!\n") + "대사를 말하고 싶다면 0, 1, 2중 아무 키나 누르십시오.\n\n[ask " +
           std::string(retort_typed) + "]" + std::string(retort_lines) + said("펜타킬러:하..하하..하하하...\n") +
           said("나는 여기에 잠시 머무르는 뜨거운 불일 뿐, 조금 있으면 꺼질 것이지.\n");
}
inline const std::string pen_lost = said("펜타킬러:시간이 기뻐 하겠군..\n");

enum class encounter { tri, rec, pen };

// One encounter as a time-loop turn seeded with clock plays it: the lines typed and what is shown.
struct played {
    std::string lines;
    std::string shown;
};

// Won with right answers; rec's retort is 1 and pen's is 2.
inline played won(encounter e, std::int64_t clock)
{
    switch (e) {
    case encounter::tri: {
        const operands o = tri_operands(clock);
        return {right(o) + "\n", tri_opening(o, right(o)) + tri_won};
    }
    case encounter::rec: {
        const operands o = rec_operands(clock);
        return {right(o) + "\n1\n", rec_opening(o, right(o)) + rec_won("1", "나: 내가 너의 혼돈을 막았다!\n")};
    }
    case encounter::pen: {
        const operands o = pen_first_operands(clock);
        const operands p = pen_second_operands(clock);
        return {right(o) + "\n" + right(p) + "\n2\n",
                pen_opening(o, right(o)) + pen_second(p, right(p)) + pen_won("2", said("펜타킬러에게 비웃음을 날렸다.\n"))};
    }
    }
    return {};
}

// Lost at the first problem.
inline played lost(encounter e, std::int64_t clock)
{
    switch (e) {
    case encounter::tri: {
        const operands o = tri_operands(clock);
        return {wrong(o) + "\n", tri_opening(o, wrong(o)) + tri_lost};
    }
    case encounter::rec: {
        const operands o = rec_operands(clock);
        return {wrong(o) + "\n", rec_opening(o, wrong(o)) + rec_lost};
    }
    case encounter::pen: {
        const operands o = pen_first_operands(clock);
        return {wrong(o) + "\n", pen_opening(o, wrong(o)) + pen_lost};
    }
    }
    return {};
}

} // namespace numeriad::expect
