// The exchanges that the fights share: the sum problem, the retort prompts and the spare prompt.
#pragma once

#include "console/console.hpp"

#include <string_view>

namespace numeriad {

// Prints "a + b = ?!?!?!?!" and a blank line, then asks dap. The answer is right when it equals a + b.
void sum_problem(std::int32_t a, std::int32_t b, answer& dap);

// The two-way retort: 1 shows (and pauses on) the first line, any other entry the second.
void two_way_retort(std::string_view first, std::string_view second);

// The spare prompt: true when the player answered exactly 1 (spare_line shown), false for any other
// entry (execute_line shown). Each line is followed by a pause.
bool spare_prompt(std::string_view spare_line, std::string_view execute_line);

} // namespace numeriad
