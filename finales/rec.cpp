// The Rectangular's time-loop encounter: one sum, a retort, and a spare prompt that nobody answers.
#include "finales/timeloop.hpp"

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/fights.hpp"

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
    show(chaos_rectangular_appears);
    pause();
    const std::int32_t a = roll(1000);
    const std::int32_t b = roll(1000);
    show(chaos_rectangular_challenge);
    pause();
    show(chaos_rectangular_taunt);
    pause();
    answer dap;
    sum_problem(a, b, dap);
    show(rectangular_answer_line);
    pause();
    if (dap == add(a, b)) {
        victory();
        two_way_retort(chaos_retort_first, chaos_retort_second);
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
