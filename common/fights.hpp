// The exchanges that the fights share: the sum problem, the retort prompts and the spare prompt.
#pragma once

#include "console/console.hpp"

#include <string_view>

namespace numeriad {

// The choices of every spare prompt.
inline constexpr std::string_view spare_choices = "자비...1 처형...0\n";

// The second defeat line of most fights: the player is driven off the field.
inline constexpr std::string_view driven_off = "필드에서 쫓겨났다...\n";

// "승리를 거뒀다!" and its pause, after every won fight.
void victory();

// Prints "a + b = ?!?!?!?!" and a blank line, then asks dap. The answer is right when it equals a + b.
void sum_problem(std::int32_t a, std::int32_t b, answer& dap);

// The two-way retort: 1 shows (and pauses on) the first line, any other entry the second.
void two_way_retort(std::string_view first, std::string_view second);

// The spare prompt: true when the player answered exactly 1 (spare_line shown), false for any other
// entry (execute_line shown). Each line is followed by a pause.
bool spare_prompt(std::string_view spare_line, std::string_view execute_line);

// The Pentakiller's three-way retort. It tests 0 first and then 1, so 0 (and an entry that is not a
// number) also takes the "any other value" line; 1 needs two keys.
void three_way_retort();

} // namespace numeriad
