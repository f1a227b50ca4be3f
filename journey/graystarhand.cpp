// The fifth field encounter: the grey Starhand, whose execution brings on the MOTHERSTAR revenge.
#include "journey/field.hpp"

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/fights.hpp"
#include "common/paused.hpp"

namespace numeriad {

verdict graystarhand(answer& dap)
{
    approach();
    show_paused(figure::starhand);
    const bool won = sum_won(
        {
            .idle_roll = true,
            .appears = "앗! 회색의 스타핸드가 나타났다!\n",
            .modulus = 1000,
            .challenge = "회색의 스타핸드가 죽음의 배틀을 걸어왓다!\n",
            .taunt = "스타핸드:회색이 얼마나 예쁜 색인지 알아??\n",
            .answer_line = "나: 답은 이것이다 이 별사탕 괴물아!\n",
        },
        dap);
    // Leaves before the retort and the spare prompt, so a loss raises neither tally in firstpath.
    if (!won) return field_defeat(starhand_defeat, driven_off);
    victory();
    // The choice changes only the line shown; both ways lead on to the same spare prompt.
    two_way_retort("나: 우중충한 회색따위 필요없어!\n", "나: 회색이 제일 좋은 색이라고..? 푸흡!\n");
    show_paused("스타핸드: 회색을 비방하는 대신 나를 죽여라!\n");
    // firstpath keeps this verdict: executed raises kill and then calls motherstar, whose 0 ends
    // the game.
    return spare("회색의 스타핸드를 살려주었다!\n", "회색의 스타핸드를 없애버렸다!\n");
}

} // namespace numeriad
