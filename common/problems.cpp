// Problems over several operands: drawn, printed and worked out.
#include "common/problems.hpp"

#include "console/console.hpp"

#include <cstddef>

namespace numeriad {

std::int32_t posed(const problem& p)
{
    // "*-" has two operators and so three operands. The array holds four, so a problem may have at
    // most three operators.
    const std::size_t count = p.operators.size() + 1;
    std::array<std::int32_t, 4> operands{};
    for (std::size_t i = 0; i < count; ++i) operands[i] = add(roll(p.moduli[i]), p.offset);
    print_values(p.format, operands.data(), count);
    std::int32_t result = operands[0];
    for (std::size_t i = 1; i < count; ++i) {
        // Each operator joins the result so far to the next operand: 2, 3 and 4 with "*-" give 6,
        // then 2.
        const char op = p.operators[i - 1];
        if (op == '+') result = add(result, operands[i]);
        if (op == '-') result = sub(result, operands[i]);
        if (op == '*') result = mul(result, operands[i]);
    }
    return result;
}

} // namespace numeriad
