// The temple battle with Euclitagoras: five attack turns, each a problem and a choice of mercy or attack.
#include "temple/temple.hpp"

#include "console/console.hpp"
#include "common/paused.hpp"
#include "common/problems.hpp"
#include "temple/endings.hpp"

#include <string_view>

namespace numeriad {
namespace {

// What is said after a choice: Euclitagoras's line, then the player's, who has none at the fifth turn.
struct reply {
    std::string_view his;
    std::string_view mine;
};

// One attack turn: what Euclitagoras attacks with, the problem it poses, and after a right answer the
// prompt of the choice and the replies to a mercy and to an attack.
struct turn {
    std::string_view name;
    problem attack;
    std::string_view prompt;
    reply mercy;
    reply assault;
};

// The prompt of the first four turns; the fifth words its own.
constexpr std::string_view choice_prompt = "1...자비 2....공격";
// The fourth and the fifth attack share their name.
constexpr std::string_view labrinth = "-정수론- sibreath co labrinth!!!\n";
// The third and the fourth turn answer alike.
constexpr reply mercy_pleaded = {"유클리타고라스:자비..자비라!!\n", "나: 할아버지...제발!!\n"};
constexpr reply attack_pleaded = {"유클리타고라스:이깟 공격은 나에게 일간의 데미지도 주지 못한다!!!!\n", "나: 제발...!!\n"};

// The five turns, in the order they are played.
constexpr turn turns[] = {
    {
        .name = "-원론- develop of the counting!!!\n",
        .attack = {{1000, 1000, 1000}, 0, "%d + %d + %d =?!?!?!?!?!\n", "++"},
        .prompt = choice_prompt,
        .mercy = {"유클리타고라스:자비를 베푼답시고 잘못을 회피하려 하지 마라!!\n", "나:할아버지를 죽이고 싶지는 않습니다!!\n"},
        .assault = {"유클리타고라스:감히 나에게 공격을 하다니!!\n", "나: 어쩔 수 없는 선택이었어요!!\n"},
    },
    {
        .name = "-원론- Plazma Number m;ultiply!!!\n",
        .attack = {{10, 10, 10}, 2, "%d * %d * %d =?!?!?!?!?!\n", "**"},
        .prompt = choice_prompt,
        .mercy = {"유클리타고라스:자비를 베풀어도 너의 잘못은 사라지지 않는다!!\n",
                  "나: 나는 잘못을 덮으려고 자비를 베푸는 것이 아니야!!\n"},
        .assault = {"유클리타고라스:크윽. 하지만 이깟 공격이 나에게 먹힐 것 같냐!!!!\n", "나: 죽으라고 한 공격이 아닙니다!!\n"},
    },
    {
        .name = "-정수론- la death brazuris!!!\n",
        .attack = {{1000, 10, 1000}, 2, "%d * %d + %d =?!?!?!?!?!\n", "*+"},
        .prompt = choice_prompt,
        .mercy = mercy_pleaded,
        .assault = attack_pleaded,
    },
    {
        .name = labrinth,
        .attack = {{1000, 10, 100}, 2, "%d * %d - %d =?!?!?!?!?!\n", "*-"},
        .prompt = choice_prompt,
        .mercy = mercy_pleaded,
        .assault = attack_pleaded,
    },
    {
        .name = labrinth,
        .attack = {{10, 10, 10, 10}, 2, "%d * %d * %d * %d=?!?!?!?!?!\n", "***"},
        .prompt = "자비..1 공격..2",
        .mercy = {"유클리타고라스:...\n", ""},
        .assault = {"유클리타고라스:크윽!!!\n", ""},
    },
};

void intro()
{
    show(".....\n");
    show_paused("인줄알았지..?\n");
    show_paused("이 마을에서 나갈 방법은 단 하나뿐\n");
    show_paused("마을 중앙에 있는 유클리타고라스의 신전에서 워프머신을 타는 것...\n");
    show_paused("일단 신전 안으로 이동했다...\n");
    show_paused("...\n");
    show_paused("...\n");
    show_paused("...\n");
    show_paused("어둠 속에서 두 눈이 반짝였다...\n");
    show("설마....\n");
    show_paused(figure::euclitagoras_eyes);
    show_paused("유클리타고라스:나는 유클리타고라스다!!!\n");
    show_paused("유클리타고라스:누가 감히 이 신성한 마을에!!!\n");
    show_paused("발을 들여놓는 거냐!!!!\n");
    show_paused("나:할.. 할아버지?\n");
    show_paused("유클리타고라스:나는 네가 누군지 관심없다!!\n");
    show_paused("유클리타고라스:오직 가소로운 침입자 한 명만 보일 뿐!!!\n");
    show_paused("유클리타고라스는 5턴 안에 승부가 결정난다! 그 안에 설득시키거나 없애야 한다!\n");
}

// Each line of the reply, with a pause after it.
void said(const reply& r)
{
    show_paused(r.his);
    if (!r.mine.empty()) show_paused(r.mine);
}

std::int32_t temple_death()
{
    show_paused(figure::euclitagoras_eyes);
    show("유클리타고라스: 침입자는 죽음으로서 반성 하라!!!!\n");
    show("죽음이 엄습해 왔다...\n");
    end_of_numeriad();
    return 0;
}

std::int32_t temple_timeout()
{
    show_paused("유클리타고라스:5턴 동안 나를 굴복시키지도, 설득시키지도 못했군!!!!\n");
    show_paused("유클리타고라스:죽어라, 어린 침입자여!!!\n");
    show_paused("나는 가가스로 공격을 피했다. 다시 신전 밖으로 도망쳐 나왔다...\n");
    show("----------------------------------------------\n");
    show_paused("End of Numeriad\n");
    return 0;
}

} // namespace

std::int32_t ug()
{
    reseed();
    std::int32_t ugzabi = 0;
    std::int32_t ugatk = 0;
    intro();

    // One answer and one choice for the whole battle: an entry that is not a number keeps the one before.
    answer ugdap;
    answer zabiatk;
    for (const turn& t : turns) {
        show_paused("유클리타고라스: 침입자여, 죽음을 맞이하라!!!\n");
        show_paused(figure::euclitagoras_eyes);
        show(t.name);
        const std::int32_t right = posed(t.attack);
        ask(ugdap);
        if (ugdap != right) return temple_death();
        // 1 is mercy, 2 is attack, and any other number spends the turn without a word.
        show(t.prompt);
        ask(zabiatk);
        if (zabiatk == 1) {
            ugzabi = add(ugzabi, 1);
            said(t.mercy);
        } else if (zabiatk == 2) {
            ugatk = add(ugatk, 1);
            said(t.assault);
        }
    }

    if (ugzabi == 5) {
        zabiend();
        return 1;
    }
    if (ugatk == 5) {
        killend();
        return 1;
    }
    return temple_timeout();
}

} // namespace numeriad
