// The Trangular's time-loop encounter: one sum, and a laugh that tells how it went.
#include "finales/timeloop.hpp"

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/fights.hpp"
#include "common/paused.hpp"

namespace numeriad {

std::int32_t tri()
{
    reseed();
    show(time_banner);
    // The Trangular comes at once: its three dots share one key.
    for (int i = 0; i < 3; ++i) show("...");
    pause();
    show_paused(figure::trangular);
    show_paused(death_trangular_appears);
    const std::int32_t a = roll(100);
    const std::int32_t b = roll(100);
    show_paused(death_trangular_challenge);
    show_paused(death_trangular_taunt);
    answer dap;
    sum_problem(a, b, dap);
    show_paused(trangular_answer_line);
    if (dap == add(a, b)) {
        show_paused("트랭귤러:하...하하..하하하..\n");
        show_paused("트랭귤러:난 과거에 묻힌 나그네일 뿐이라고..\n");
        return 1;
    }
    show_paused("트랭귤러:하..하하..하하하..\n");
    show_paused("트랭귤러:시간이 기뻐 하겠군..\n");
    return 0;
}

} // namespace numeriad
