// The second field encounter: the chaos Rectangular, one sum of two operands under 1000, then a retort.
#include "journey/field.hpp"

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/fights.hpp"
#include "common/paused.hpp"

namespace numeriad {

verdict chaosrectangular(answer& dap)
{
    approach();
    show_paused(figure::rectangular);
    if (!sum_won(chaos_rectangular_sum, dap)) return field_defeat("당신은 렉텡귤러에게 당했다!\n", driven_off);
    victory();
    two_way_retort(chaos_retort_first, chaos_retort_second);
    show_paused("렉랭귤러: 차라리 나를 죽여라!\n");
    return spare("혼돈의 렉텡귤러를 살려주었다!\n", "혼돈의 렉텡귤러를 없애버렸다!\n");
}

} // namespace numeriad
