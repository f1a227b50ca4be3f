// The exchanges that the fights share.
#include "journey/fights.hpp"

namespace numeriad {

void sum_problem(std::int32_t a, std::int32_t b, answer& dap)
{
    print("%d + %d = ?!?!?!?!\n\n", a, b);
    ask(dap);
}

void two_way_retort(std::string_view first, std::string_view second)
{
    show("대사를 말하고 싶다면 0과 1중 아무 키나 누르십시오.\n");
    // Preset to 0, so if ask stores nothing the second line is the one shown.
    std::int32_t x = 0;
    ask(x);
    show(x == 1 ? first : second);
    pause();
}

bool spare_prompt(std::string_view spare_line, std::string_view execute_line)
{
    show("살려줄 것입니까?\n");
    pause();
    show("자비...1 처형...0\n");
    // Starts as execution: with nothing stored e stays 0, and a 2 also executes, since only 1
    // spares.
    std::int32_t e = 0;
    ask(e);
    show(e == 1 ? spare_line : execute_line);
    pause();
    return e == 1;
}

} // namespace numeriad
