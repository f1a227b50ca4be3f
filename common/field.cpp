// The exchanges that the field encounters and the MOTHERSTAR revenge share.
#include "common/field.hpp"

#include "common/fights.hpp"
#include "common/paused.hpp"

namespace numeriad {

void approach(std::int32_t times, std::string_view line)
{
    for (std::int32_t i = 0; i < times; ++i) show_paused(line);
}

verdict spare(std::string_view spare_line, std::string_view execute_line)
{
    return spare_prompt(spare_line, execute_line) ? verdict::spared : verdict::executed;
}

} // namespace numeriad
