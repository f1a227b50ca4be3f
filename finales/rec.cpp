// The Rectangular's time-loop encounter: one sum, a retort, and a spare prompt that nobody answers.
#include "console/console.hpp"
#include "finales/timeloop.hpp"
#include "journey/fights.hpp"
#include "journey/scenes.hpp"

namespace numeriad {

std::int32_t rec()
{
    reseed();
    show(time_banner);
    for (int i = 0; i < 3; ++i) {
        show("...");
        pause();
    }
    show(figure::rectangular);
    pause();
    roll(50); // moves the generator on: the operands are the second and third outputs after the reseed
    show("앗! 혼돈의 렉랭귤러가 나타났다!\n");
    pause();
    const std::int32_t a = roll(1000);
    const std::int32_t b = roll(1000);
    show("혼돈의 렉랭귤러가 죽음의 배틀을 걸어왓다!\n");
    pause();
    show("렉텡귤러:혼돈을 막을 사람은 없다!!!\n");
    pause();
    answer dap;
    sum_problem(a, b, dap);
    show("나: 답은 이것이다 이 사각형 괴물아!\n");
    pause();
    if (dap == add(a, b)) {
        victory();
        two_way_retort("나: 내가 너의 혼돈을 막았다!\n", "나: 혼돈은 뭐가 혼돈이라는 거야.. 푸흡!\n");
        show("렉랭귤러:하..하하..하하하..\n");
        pause();
        show("렉텡귤러:시간은 아무도 막을 수 없다고들 하지.\n");
        pause();
        // Time moves on before the player can answer: nothing is read, and the next key belongs to
        // the finale's next pause.
        show(spare_choices);
        return 1;
    }
    show("렉텡귤러:하..하하..하하하...\n");
    pause();
    show("렉텡귤러:시간이 기뻐 하겠군....\n");
    pause();
    return 0;
}

} // namespace numeriad
