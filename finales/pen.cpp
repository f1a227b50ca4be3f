// The Pentakiller's time-loop encounter: two sums in a row, then a three-way retort.
#include "finales/timeloop.hpp"

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/fights.hpp"
#include "common/paused.hpp"

namespace numeriad {

// No reseed: the operands continue the sequence from the caller's last draw.
std::int32_t pen()
{
    time_loop_opening(dots::a_key_each, figure::pentakiller);
    show_paused(pentakiller_appears); // here it appears twice
    field_sum first = pentakiller_sum;
    first.challenge = "화염의 펜타킬러가 죽음의 배틀을 걸어왔다!\n";
    // Both sums read into the one dap of the encounter: an entry that is not a number keeps the answer
    // before it. The second sum is asked only after a right first answer.
    answer dap;
    if (sum_won(first, dap) && pentakiller_second_sum(dap)) {
        victory();
        three_way_retort();
        show_paused("펜타킬러:하..하하..하하하...\n");
        show_paused("나는 여기에 잠시 머무르는 뜨거운 불일 뿐, 조금 있으면 꺼질 것이지.\n");
        return 1;
    }
    show_paused("펜타킬러:시간이 기뻐 하겠군..\n");
    return 0;
}

} // namespace numeriad
