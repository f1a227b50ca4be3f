// The fourth field encounter: the flame Pentakiller, two sums in a row, then a three-way retort.
#include "journey/field.hpp"

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/fights.hpp"
#include "common/paused.hpp"

namespace numeriad {
namespace {

verdict defeat() { return field_defeat("당신은 펜타킬러에게 당했다!\n", driven_off); }

} // namespace

verdict flamepentakiller(answer& dap)
{
    approach();
    const std::int32_t n = roll(2);
    if (n == 1) approach(1);
    show_paused(figure::pentakiller);
    if (!sum_won(pentakiller_sum, dap)) return defeat(); // the second sum is never asked
    if (!pentakiller_second_sum(dap)) return defeat();
    victory();
    three_way_retort();
    show_paused("펜타킬러:다음을 기약하지. 꼭 이겨줄테다!\n");
    return spare("화염의 펜타킬러를 살려주었다!\n", "화염의 펜타킬러를 없애버렸다!\n");
}

} // namespace numeriad
