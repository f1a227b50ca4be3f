// The first field encounter: the death Trangular, one sum of two operands under 100.
#include "journey/field.hpp"

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/fights.hpp"
#include "common/paused.hpp"

namespace numeriad {

verdict deathtrangular(answer& dap)
{
    approach();
    show_paused(figure::trangular);
    show_paused(death_trangular_appears);
    const std::int32_t a = roll(100);
    const std::int32_t b = roll(100);
    show_paused(death_trangular_challenge);
    show_paused(death_trangular_taunt);
    sum_problem(a, b, dap);
    show(trangular_answer_line);
    if (dap != add(a, b)) return field_defeat(trangular_defeat, driven_off_trangular);
    victory();
    return spare("죽음의 트랭귤러를 살려주었다!\n", "죽음의 트랭귤러를 없애버렸다!\n");
}

} // namespace numeriad
