// The Trangular's time-loop encounter: one sum, and a laugh that tells how it went.
#include "finales/timeloop.hpp"

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/paused.hpp"

namespace numeriad {

std::int32_t tri()
{
    reseed();
    time_loop_opening(dots::one_key, figure::trangular);
    field_sum sum = death_trangular_sum;
    sum.answer_waits = true; // the field goes on at once after the answer line; the time loop waits
    answer dap;
    if (sum_won(sum, dap)) {
        show_paused("트랭귤러:하...하하..하하하..\n");
        show_paused("트랭귤러:난 과거에 묻힌 나그네일 뿐이라고..\n");
        return 1;
    }
    show_paused("트랭귤러:하..하하..하하하..\n");
    show_paused("트랭귤러:시간이 기뻐 하겠군..\n");
    return 0;
}

} // namespace numeriad
