// The MOTHERSTAR revenge: three Starhand duels, MOTHERSTAR's verdict, and the boss fight that cannot be lost.
#include "finales/finales.hpp"

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/fights.hpp"
#include "common/paused.hpp"
#include "common/problems.hpp"

namespace numeriad {
namespace {

// One Starhand duel: its sum, then after a won sum the Starhand's plea, the player's words should it be
// spared, and the narration of either verdict.
struct starhand {
    field_sum sum;
    std::string_view plea;
    std::string_view spare_speech;
    std::string_view spare_narration;
    std::string_view execution_narration;
};

constexpr std::string_view plea_of_the_stars = "스타핸드: 미안하지만 나도 내 원한을 갚아줄 별들이 많다..\n";
constexpr std::string_view no_grudge_against_gray = "나: 회색의 스타핸드에게 악감정이 있던 건 아니었어..\n";

constexpr starhand red = {
    .sum =
        {
            .idle_roll = true,
            .appears = "붉은색의 스타핸드가 너에게 덤볐다!\n",
            .modulus = 1000,
            .challenge = "붉은색의 스타핸드가 죽음의 배틀을 걸어왓다!\n",
            .taunt = "스타핸드:이 붉은색으로 내 친구 회색의 복수를 해주지!!\n",
            .answer_line = "나: 복수는 용납하지 않겠다!\n",
        },
    .plea = plea_of_the_stars,
    .spare_speech = "나: 붉은색의 스타핸드에게 악감정이 있던 건 아니었어..\n",
    .spare_narration = "붉은색의 스타핸드를 살려주었다!\n",
    .execution_narration = "붉은색의 스타핸드를 없애버렸다!\n",
};
constexpr starhand purple = {
    .sum =
        {
            .idle_roll = true,
            .appears = "보라색의 스타핸드가 결투를 신청했다!\n",
            .modulus = 1000,
            .challenge = "보라색의 스타핸드가 죽음의 배틀을 걸어왓다!\n",
            .taunt = "스타핸드:보라색으로 후회하라! 후회하라! 후회하라!!\n",
            .answer_line = "나: 너의 공격은 더 이상 통하지 않아!\n",
        },
    .plea = plea_of_the_stars,
    .spare_speech = no_grudge_against_gray,
    .spare_narration = "보라색의 스타핸드를 살려주었다!\n",
    .execution_narration = "보라색의 스타핸드를 없애버렸다!\n",
};
constexpr starhand black = {
    .sum =
        {
            .idle_roll = true,
            .appears = "검은색의 스타핸드가 결투를 신청했다!\n",
            .modulus = 100000, // beyond the generator's range, so both operands are 0..32767
            .challenge = "검은색의 스타핸드가 죽음의 배틀을 걸어왓다!\n",
            .taunt = "스타핸드:너의 마음속에 검은 암흑을 만들어 주지!\n",
            .answer_line = "나: 그걸 공격이라고...?!\n",
        },
    .plea = "스타핸드: 미안하지만 나에게는 내 원한을 갚아줄 마더스타가 있다..\n",
    .spare_speech = no_grudge_against_gray,
    .spare_narration = "검은색의 스타핸드를 살려주었다!\n",
    .execution_narration = "검은색의 스타핸드를 없애버렸다!\n",
};

void motherstar_appears()
{
    show(figure::motherstar);
    show_paused("MOTHERSTAR\n");
}

// One duel: lost, or won and then spared or executed. dap is the scene's one duel answer, never preset.
verdict duel(const starhand& s, answer& dap)
{
    approach();
    show_paused(figure::starhand);
    if (!sum_won(s.sum, dap)) return verdict::lost;
    victory();
    show_paused(s.plea);
    const verdict v = spare(s.spare_speech, "너도 회색의 스타핸드처럼 만들어 주지.\n");
    show_paused(v == verdict::spared ? s.spare_narration : s.execution_narration);
    return v;
}

std::int32_t revenge_defeat()
{
    show_paused("스타핸드:크크크크...\n");
    motherstar_appears();
    show_paused("마더스타:나도 네가 한 짓을 똑같이 해주겠다!!!\n");
    show_paused("마더스타가 너에게 혜성을 날렸다.\n");
    show_paused(starhand_defeat);
    show_paused(driven_off);
    show("end of numeriad...");
    return 0;
}

// Whatever is typed at "공격...press any key." is read and makes no difference.
void strike()
{
    show("공격...press any key.\n");
    std::int32_t ignored = 0;
    ask(ignored);
}

void endure()
{
    show_paused("나: 읔...\n");
    show_paused("...\n");
    show_paused("하지만 버텨냈다!!!\n");
}

// One phase of the boss fight: the name of MOTHERSTAR's attack, the problem it poses, and after a right
// answer its cry and what the player's strike does to it.
struct phase {
    std::string_view name;
    problem attack;
    std::string_view cry;
    std::string_view struck;
};

// Plays the phase: true when the answer was right and the player struck back, false when the attack
// was endured.
bool struck_back(const phase& p, std::int32_t& playerdap)
{
    show_paused(p.name);
    const std::int32_t right = posed(p.attack);
    ask(playerdap);
    if (playerdap != right) {
        endure();
        return false;
    }
    show_paused(p.cry);
    strike();
    show_paused(p.struck);
    return true;
}

// The boss fight: three phases, each one problem over four operands. A wrong answer is endured, so the
// fight always reaches its end. playerdap is preset once, before the first phase only.
void boss_fight()
{
    show(figure::motherstar);
    show_paused("절대 널 용서하지 않을 것이다! 나를 죽이고 가려면 가라!!!!!\n");
    show_paused("마더스타가 통제불능 상태가 되었다. 죽이는것 외에는 방법이 없다.\n");
    std::int32_t playerdap = 0;
    struck_back({"MOTHERSTAR -STARTS OF DREAM!!!!\n",
                 {{10, 10, 100, 1000}, 0, "%d * %d + %d + %d = ?!?!?!?!?!?!\n", "*++"},
                 "마더스타:용케 맞췄군..\n",
                 "마더스타의 혜성 보호막이 파괴되었다.\n"},
                playerdap);
    show(figure::motherstar);
    struck_back({"MOTHERSTAR -SOUL STAR INVASION!!!!!\n",
                 {{10000, 10000, 1000, 1000}, 0, "%d + %d - %d - %d = ?!?!?!?!?!?\n", "+--"},
                 "마더스타:크아아아아악..!!!!\n",
                 "마더스타에게 큰 데미지를 입혔다!!\n"},
                playerdap);
    show(figure::motherstar);
    const bool struck = struck_back({"MOTHERSTAR -DEVIL STAR EVILIZATION!!!!!\n",
                                     {{10, 10, 10, 10}, 0, "%d * %d * %d * %d = ?!?!?!?!?!?\n", "***"},
                                     "마더스타: 안 돼애애애애애애애애..!!!!\n",
                                     "마더스의 중심부에 깊숙히 공격을 꽂아넣었다!!\n"},
                                    playerdap);
    // Even an endured last attack is followed by the strike that ends the fight.
    if (!struck) show_paused("나는 공격을 버텨냄과 동시에 마더스타의 중심부에 깊숙히 공격을 꽂아넣었다!!\n");

    show_paused(figure::cracked_motherstar);
    show_paused("마더스타: 윽...\n");
    show_paused("마더스타: 이 원한, 죽어서도 잊지 않겠다!!\n");
    show_paused("마더스타가 6개의 조각으로 쪼개졌다.\n");
    show_paused("...");
}

} // namespace

std::int32_t motherstar()
{
    reseed();
    approach(3, "...\n");
    show_paused("당신의 앞에 별똥별 하나가 떨어졌다...\n");
    show_paused("당신은 하늘을 올려다보았다...\n");
    show("별들의 군단이 있었다..!!\n");
    motherstar_appears();
    show_paused("복수의 마더스타가 당신에게 달려들었다!!!\n");
    show_paused("마더스타:감히 스타핸드를 죽이다니!!\n");
    show_paused("마더스타:너도 똑같이 만들어 주마!!\n");
    show_paused("마더스타가 많은 별들을 소환했다!!\n");

    std::int32_t starzabi = 0;
    std::int32_t starkill = 0;
    answer dap;
    for (const starhand* s : {&red, &purple, &black}) {
        const verdict v = duel(*s, dap);
        if (v == verdict::lost) return revenge_defeat(); // the remaining duels are never fought
        if (v == verdict::spared) ++starzabi;
        if (v == verdict::executed) ++starkill;
    }

    motherstar_appears();
    if (starzabi == 3) {
        show_paused("마더스타:진짜 너는 회색의 스타핸드에게 악감정은 없었군.\n");
        show_paused("마더스타:용서해 주지.\n");
        show_paused("마더스타:하지만 조건이 있다.\n");
        show_paused("마더스타:우리 별들은, 한 사람 한사람의 소원으로 탄생하는 것이지..\n");
        show_paused("마더스타:너도 회색의 스타핸드를 위해 소원을 빌어줘.\n");
        show_paused("마더스타가 당신의 눈앞에서 사라졌다.\n");
        return 1;
    }
    if (starkill == 3) {
        show_paused("마더스타:회색의 스타핸드를 줄인 것으로 모자라,\n");
        show_paused("마더스타:다른 별들까지 파괴하다니!!\n");
        show_paused("마더스타:나쁜 녀석!!\n");
        show_paused("나까지 죽여야 할 것이다!!\n");
    } else {
        show_paused("마더스타:마음이 오락가락하는군..\n");
        show_paused("마더스타:하지만 대가는 치뤄야 하지!!\n");
        show_paused("덤벼라, 이 살인마야!!!!\n");
    }
    boss_fight();
    return 1;
}

} // namespace numeriad
