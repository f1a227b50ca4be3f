// The Pentakiller's time-loop encounter: two sums in a row, then a three-way retort.
#include "finales/timeloop.hpp"

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/fights.hpp"
#include "common/paused.hpp"

namespace numeriad {
namespace {

// One of the Pentakiller's sums with the player's answer line; true when the answer is right. Both sums
// read into the one dap of the encounter: an entry that is not a number keeps the answer before it.
bool answered(std::int32_t a, std::int32_t b, answer& dap)
{
    sum_problem(a, b, dap);
    show_paused(pentagon_answer_line);
    return dap == add(a, b);
}

} // namespace

// No reseed: the operands continue the sequence from the caller's last draw.
std::int32_t pen()
{
    answer dap;
    show(time_banner);
    for (int i = 0; i < 3; ++i) {
        show_paused("...");
    }
    show_paused(figure::pentakiller);
    for (int i = 0; i < 2; ++i) {
        show_paused(pentakiller_appears);
    }
    std::int32_t a = roll(1000) + 100;
    std::int32_t b = roll(1000) + 100;
    show_paused("화염의 펜타킬러가 죽음의 배틀을 걸어왔다!\n");
    show_paused(pentakiller_taunt);
    if (answered(a, b, dap)) {
        show_paused(pentakiller_half_left);
        a = roll(10000) + 1000;
        b = roll(10000) + 1000;
        show_paused(pentakiller_again);
        if (answered(a, b, dap)) {
            victory();
            three_way_retort();
            show_paused("펜타킬러:하..하하..하하하...\n");
            show_paused("나는 여기에 잠시 머무르는 뜨거운 불일 뿐, 조금 있으면 꺼질 것이지.\n");
            return 1;
        }
    }
    show_paused("펜타킬러:시간이 기뻐 하겠군..\n");
    return 0;
}

} // namespace numeriad
