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
    if (!sum_won(death_trangular_sum, dap)) return field_defeat(trangular_defeat, driven_off_trangular);
    victory();
    return spare("죽음의 트랭귤러를 살려주었다!\n", "죽음의 트랭귤러를 없애버렸다!\n");
}

} // namespace numeriad
