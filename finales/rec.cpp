// The Rectangular's time-loop encounter: one sum, a retort, and a spare prompt that nobody answers.
#include "finales/timeloop.hpp"

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/fights.hpp"
#include "common/paused.hpp"

namespace numeriad {

std::int32_t rec()
{
    reseed();
    time_loop_opening(dots::a_key_each, figure::rectangular);
    // The sum is the field's: its operands are the second and third outputs after the reseed.
    answer dap;
    if (sum_won(chaos_rectangular_sum, dap)) {
        victory();
        two_way_retort(chaos_retort_first, chaos_retort_second);
        show_paused("렉랭귤러:하..하하..하하하..\n");
        show_paused("렉텡귤러:시간은 아무도 막을 수 없다고들 하지.\n");
        // Time moves on before the player can answer: nothing is read, and the next key belongs to
        // the finale's next pause.
        show(spare_choices);
        return 1;
    }
    show_paused("렉텡귤러:하..하하..하하하...\n");
    show_paused("렉텡귤러:시간이 기뻐 하겠군....\n");
    return 0;
}

} // namespace numeriad
