// The third field encounter: the dark Trangular, with no appearance line and a joke before its sum.
#include "journey/field.hpp"

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/fights.hpp"
#include "common/paused.hpp"

namespace numeriad {

// The dark Trangular stages its sum its own way: it has no appearance line, and its joke comes between
// the taunt and the sum.
verdict darktrangular(answer& dap)
{
    approach(3, "...\n");
    show(figure::dark_trangular); // no pause after this figure
    const std::int32_t a = roll(100);
    const std::int32_t b = roll(100);
    show_paused("암흑의 트랭귤러가 암흑의 배틀을 걸어왓다!\n");
    show_paused("트랭귤러:나는 암흑이다!!!\n");

    show("드립을 치시겠습니까?\n");
    show("1...예  2... 아니오");
    std::int32_t drip = 0;
    ask(drip);
    if (drip == 1) {
        show_paused("나: 너는 어두운 검은색이구나!!\n");
        show_paused("트랭귤러가 자신을 욕하는 것인지도 모르고 실실 웃었다.\n");
    }

    sum_problem(a, b, dap);
    show(trangular_answer_line);
    if (dap != add(a, b)) return field_defeat(trangular_defeat, driven_off_trangular);
    victory();
    return spare("암흑의 트랭귤러를 살려주었다!\n", "암흑의 트랭귤러를 없애버렸다!\n");
}

} // namespace numeriad
