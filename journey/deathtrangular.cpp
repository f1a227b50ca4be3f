// The first field encounter: the death Trangular, one sum of two operands under 100.
#include "journey/field.hpp"
#include "journey/fights.hpp"

namespace numeriad {

verdict deathtrangular(answer& dap)
{
    approach();
    show(figure::trangular);
    pause();
    show_paused("앗! 죽음의 트랭귤러가 나타났다!\n");
    const std::int32_t a = roll(100);
    const std::int32_t b = roll(100);
    show_paused("죽음의 트랭귤러가 죽음의 배틀을 걸어왓다!\n");
    show_paused("트랭귤러:나는 죽음이다!!!\n");
    sum_problem(a, b, dap);
    show(trangular_answer_line);
    if (dap != add(a, b)) return field_defeat(trangular_defeat, driven_off_trangular);
    victory();
    return spare("죽음의 트랭귤러를 살려주었다!\n", "죽음의 트랭귤러를 없애버렸다!\n");
}

} // namespace numeriad
