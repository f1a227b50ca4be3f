// The mercy route's finale: Techcircle keeps attacking until the player's mercy makes it give in.
#include "finales/finales.hpp"

#include "console/console.hpp"
#include "common/fights.hpp"
#include "common/paused.hpp"
#include "finales/closing.hpp"

namespace numeriad {
namespace {

// Asks the answer to the problem just printed. playerdap is one answer for the whole finale: an entry
// that is not a number keeps the answer before it.
bool answered(std::int32_t right, answer& playerdap)
{
    ask(playerdap);
    return playerdap == right;
}

// The choice after a solved problem: only 1 is mercy; any other entry attacks, which changes nothing.
bool mercy_chosen(answer& n)
{
    show("자비...1 공격...0");
    ask(n);
    return n == 1;
}

outcome defeat()
{
    show_paused("당신은 관대한 테크서클에게 당했다!\n\n어딘가에서 웃는 소리가 들려온다.\n");
    show_paused(driven_off);
    return outcome::restart_game;
}

outcome won()
{
    show_paused(figure::techcircle_face);
    show_paused("내가...졌다...\n\n너의 그 끈기와 의지에 감명받았다.\n");
    show_paused("나:...\n");
    show_paused("나:너도 처음에는 착한 마음을 지녔을 거야...\n");
    show_paused("나:내가 자비를 베풀듯이,\n");
    show_paused("이제부터 너도 여기를 지나가는 모든사람에게 자비를 베풀어줘..\n");
    show_paused("테크서클이 긴 여운을 남기며 사라졌다.\n");
    show_paused("..........................................\n");
    show_paused(finale_closing);
    return outcome::temple_loop;
}

// Techcircle appears and opens with a sum: true when the player answers it right.
bool first_attack(answer& playerdap)
{
    show("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!1");
    show_paused("앗!!관대한 테크서클이 나타났다.");
    show_paused(figure::techcircle_face);
    show_paused("지금까지 내 친구들과 같이 놀아주고 놓아주었군.\n");
    show_paused("나와도 놀아주지 않겠어..?!?!?!\n");
    const std::int32_t a = roll(100) + 10;
    const std::int32_t b = roll(10000) + 9000;
    show_paused(figure::techcircle_attack_face);
    show_paused("-테크서클-원형 음파!!!\n");
    print("%d+%d==?!?!?!?!\n", a, b);
    return answered(add(a, b), playerdap);
}

} // namespace

// Never reseeds: its rolls go on from the corridor's.
outcome techcircle()
{
    answer playerdap;
    answer n;
    if (!first_attack(playerdap)) return defeat();
    show_paused("대단한걸.이 공격을 가볍게 무시할 줄이야.\n");

    std::int32_t circlejabi = 5;
    // Four mercies in circling passes bring circlejabi from 5 down to 1; from then on every pass is a
    // dimension pass, and mercy there wins.
    for (;;) {
        show_paused("...\n...\n...\n...");
        show_paused(figure::techcircle_face);
        if (circlejabi != 1) {
            show_paused("이 공격은 어떨까?!?!\n...");
            show_paused(figure::techcircle_attack_face);
            show_paused("-테크서클-테크놀로지 서클링!!!\n");
            const std::int32_t a = roll(100);
            const std::int32_t b = roll(10);
            print("%d * %d = ?!?!?!?!\n", a, b);
            if (!answered(mul(a, b), playerdap)) return defeat();
            if (mercy_chosen(n)) {
                show_paused("내 공격을 그렇게 피하면서도 자비를 베풀겠다고?!\n");
                circlejabi -= 1;
            }
        } else {
            show_paused("대체 왜 이러는 거냐고..\n");
            show_paused("나는 너를 없애려 했는데 너는 나에게 자비를 베풀다니!\n");
            show_paused("제발 그러지 마!!\n");
            show_paused("-테크서클-디멘션 하이라이트 서클!!!\n");
            const std::int32_t a = roll(10);
            const std::int32_t b = roll(10);
            print("%d * %d = ?!?!?!?!\n\n", a, b);
            if (!answered(mul(a, b), playerdap)) return defeat();
            if (mercy_chosen(n)) return won();
        }
    }
}

} // namespace numeriad
