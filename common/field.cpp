// The exchanges that the field encounters, the MOTHERSTAR revenge and the time loop share.
#include "common/field.hpp"

#include "common/fights.hpp"
#include "common/paused.hpp"

namespace numeriad {

verdict spare(std::string_view spare_line, std::string_view execute_line)
{
    return spare_prompt(spare_line, execute_line) ? verdict::spared : verdict::executed;
}

bool sum_won(const field_sum& sum, answer& dap)
{
    // The number is thrown away, but without this draw the same seed would give other operands.
    if (sum.idle_roll) roll(50);
    show_paused(sum.appears);
    // Separate statements fix the order of the draws. With modulus 1000 and offset 100, each
    // operand lies from 100 to 1099.
    const std::int32_t a = add(roll(sum.modulus), sum.offset);
    const std::int32_t b = add(roll(sum.modulus), sum.offset);
    show_paused(sum.challenge);
    show_paused(sum.taunt);
    sum_problem(a, b, dap);
    if (sum.answer_waits) {
        show_paused(sum.answer_line);
    } else {
        show(sum.answer_line);
    }
    return dap == add(a, b);
}

bool pentakiller_second_sum(answer& dap)
{
    show_paused("펜타킬러: 아직이다! 나는 체력이 반이나 남아있는데 너는 어떨까..?!\n");
    // Operands run from 1000 to 10999. dap may still hold the first sum's answer, and an entry
    // that is not a number leaves it to be judged here.
    const std::int32_t a = add(roll(10000), 1000);
    const std::int32_t b = add(roll(10000), 1000);
    show_paused("펜타킬러:이번에도 버틸 수 있을까?!\n");
    sum_problem(a, b, dap);
    show_paused(pentakiller_sum.answer_line);
    return dap == add(a, b);
}

} // namespace numeriad
