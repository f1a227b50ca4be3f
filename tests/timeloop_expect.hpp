// What the time-loop encounters and the Ragniche finale show, built from their lines and the known rolls,
// for the scene tests of the encounters, of the finale and of the driver.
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

// The Ragniche finale: its entry and trick question, the turns' ends and taunts, the stuck time, the
// standoff menu, the flight and the offer.

inline const std::string face = "           0   0         \n             _           \n\n[pause]";
inline const std::string startled_face = "           0   0         \n             ㅁ           \n\n[pause]";
inline const std::string backtrack_force = said("타임 어택-백트랙 포스!!\n");

inline std::string entry(std::string_view trick_typed)
{
    return said(repeated("!", 33)) + said("앗! 기록의 라그니쳬가 나타났다!!\n") + face +
           said("하...하하...하하하...하하하하...하하하하하\n") +
           said("\nNUMERIAD...\n...\n...\n..\n.\n RAGNICHE TALE\n\n\n") + said("너가 생각도 못한 공격을 준비했어!\n") +
           "1+1=?!?!?!\n[ask " + std::string(trick_typed) + "]";
}

inline const std::string after_trick = said("재밌군...\n하...하하...하하하...하하하하...하하하하하\n") + face +
                                       said("잠깐. 설마 이게 끝이라고 생각한 건 아니겠지.\n") +
                                       said("내가 왜 기록의 라그니쳬인 줄은 아는가..?!?!\n") + backtrack_force;

inline const std::string turn_end = time_banner + "[pause]";

inline std::string defeat(std::string_view thrown_out)
{
    return said("당신은 기록의 라그니쳬에게 당했다!\n\n어딘가에서 낄낄 웃는 소리가 들려온다.\n") + said(thrown_out);
}

inline std::string taunt(bool second)
{
    return face + (second ? "하.. 끝까지 해보겠다는 건가..?\n\n" : "") + said("용케 다시 돌아왔군.\n") +
           said("꼭 돌아오는 것만이 좋은 것이 아닐 텐데..\n\n나와 함께 이 시간속에 영원히 갇히고 싶은 거냐..?\n") +
           backtrack_force;
}

inline const std::string failed_time_attack = said("이제 다시 각오해라!!\n") + said(repeated("time", 4) + "tim\n") +
                                              said("젠장! 이게 어떻게 된 거야..?!?!?!\n");

inline const std::string stuck_time = face + said("끝까지 해보자..\n") + said("타임어택-백트렉 포스!!\n") +
                                      said(repeated("time", 5) + "\n") + said("뭐..뭐야..?왜 안되는거지?\n") +
                                      failed_time_attack + said("...\n...\n...") + said("기록의 라그니쳬가 당황했다.\n");

inline std::string menu(std::string_view typed) { return "자비...1 공격...2 도망...3\n\n[ask " + std::string(typed) + "]"; }

inline std::string flee_question(std::string_view typed)
{
    return startled_face + said("잠깐!! 너 어디 가는 거야..!!!\n") + said("내 이야기를 좀 들어 보고 가라고!!\n") +
           "들어 보시겠습니까? 예..1 아니오..2\n\n[ask " + std::string(typed) + "]";
}

inline std::string offer(std::string_view typed)
{
    return said("기록이라는 능력은 참 재밌는 것이지..\n") + said("과거와 현재를 마음대로 하는 능력...\n") +
           said("그런 의미에서 나와 함께\n") + "처음으로 돌아가지 않겠니..?!\n\n수락...1 거절...2\n\n[ask " +
           std::string(typed) + "]";
}

inline const std::string accepted = said("하...하하...하하하...하하하하...하하하하하!!!\n\n넌 내 술수에 걸려들었다\n") +
                                    said("이 게임을, 처음부터 다시 시작하는 거야!!!!\n\n\n");
inline const std::string refused = said("절대 안 돼!! 여기서 나갈 순 없어!!!\n");
inline const std::string escape = said("안돼" + repeated("애", 16) + "!!!!!!!\n") + said("당신은 기록의 라그니쳬로부터 도망쳤다.\n") +
                                  said(repeated("-", 57) + "\n") + "END OF NUMERIAD\n";

// The first clock second from which a time-loop turn draws this nansu.
inline std::int64_t clock_for(std::int32_t nansu)
{
    std::int64_t c = scripted::default_clock;
    while (scripted::known_rand(c).roll(10) + 1 != nansu) ++c;
    return c;
}

// Every turn reseeds from the same scripted second, so all three turns play the same encounter.
inline std::int64_t clock_for(encounter e)
{
    return clock_for(e == encounter::tri ? 3 : e == encounter::rec ? 1 : 2);
}

// Three won turns with both taunts, up to the standoff menu.
inline played to_the_standoff(encounter e, std::int64_t clock)
{
    const played turn = won(e, clock);
    return {"2\n" + turn.lines + turn.lines + turn.lines,
            entry("2") + after_trick + turn.shown + turn_end + taunt(false) + turn.shown + turn_end + taunt(true) +
                turn.shown + turn_end + stuck_time};
}

} // namespace numeriad::expect
