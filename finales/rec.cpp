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
    show(time_banner);
    for (int i = 0; i < 3; ++i) {
        show_paused("...");
    }
    show_paused(figure::rectangular);
    roll(50); // moves the generator on: the operands are the second and third outputs after the reseed
    show_paused(chaos_rectangular_appears);
    const std::int32_t a = roll(1000);
    const std::int32_t b = roll(1000);
    show_paused(chaos_rectangular_challenge);
    show_paused(chaos_rectangular_taunt);
    answer dap;
    sum_problem(a, b, dap);
    show_paused(rectangular_answer_line);
    if (dap == add(a, b)) {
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
