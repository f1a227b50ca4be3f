// The second field encounter: the chaos Rectangular, one sum of two operands under 1000, then a retort.
#include "journey/field.hpp"
#include "journey/fights.hpp"

namespace numeriad {

verdict chaosrectangular(answer& dap)
{
    approach();
    show(figure::rectangular);
    pause();
    roll(50); // drawn and never used: it moves the generator on by one output
    show_paused("앗! 혼돈의 렉랭귤러가 나타났다!\n");
    const std::int32_t a = roll(1000);
    const std::int32_t b = roll(1000);
    show_paused("혼돈의 렉랭귤러가 죽음의 배틀을 걸어왓다!\n");
    show_paused("렉텡귤러:혼돈을 막을 사람은 없다!!!\n");
    sum_problem(a, b, dap);
    show_paused("나: 답은 이것이다 이 사각형 괴물아!\n");
    if (dap != add(a, b)) return field_defeat("당신은 렉텡귤러에게 당했다!\n", driven_off);
    victory();
    two_way_retort("나: 내가 너의 혼돈을 막았다!\n", "나: 혼돈은 뭐가 혼돈이라는 거야.. 푸흡!\n");
    show_paused("렉랭귤러: 차라리 나를 죽여라!\n");
    return spare("혼돈의 렉텡귤러를 살려주었다!\n", "혼돈의 렉텡귤러를 없애버렸다!\n");
}

} // namespace numeriad
