// The exchanges that the fights share.
#include "common/fights.hpp"

#include "common/paused.hpp"

namespace numeriad {

void victory() { show_paused("승리를 거뒀다!\n"); }

void sum_problem(std::int32_t a, std::int32_t b, answer& dap)
{
    print("%d + %d = ?!?!?!?!\n\n", a, b);
    ask(dap);
}

void two_way_retort(std::string_view first, std::string_view second)
{
    show("대사를 말하고 싶다면 0과 1중 아무 키나 누르십시오.\n");
    // Preset because ask leaves x alone when the entry is not a number; such an entry then counts
    // as 0 and gets the second line.
    std::int32_t x = 0;
    ask(x);
    show_paused(x == 1 ? first : second);
}

bool spare_prompt(std::string_view spare_line, std::string_view execute_line)
{
    show_paused("살려줄 것입니까?\n");
    show(spare_choices);
    // The preset 0 makes an entry that is not a number an execution, never a mercy.
    std::int32_t e = 0;
    ask(e);
    show_paused(e == 1 ? spare_line : execute_line);
    return e == 1;
}

void three_way_retort()
{
    show("대사를 말하고 싶다면 0, 1, 2중 아무 키나 누르십시오.\n");
    std::int32_t x = 0;
    ask(x);
    if (x == 0) show_paused("나: 화염공격, 별거 아니군!!\n");
    // The else belongs to this test alone, so 0 shows its own line above and then the mocking one,
    // with a pause after each.
    if (x == 1) {
        show_paused("네 불에 네가 타 죽은 꼴이 되었군.\n");
        pause();
    } else {
        show_paused("펜타킬러에게 비웃음을 날렸다.\n");
    }
}

} // namespace numeriad
