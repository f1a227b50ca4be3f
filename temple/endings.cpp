// The two endings after a decided temple battle, and the fade-out that closes both.
#include "temple/endings.hpp"

#include "console/console.hpp"
#include "common/paused.hpp"

#include <string_view>

namespace numeriad {
namespace {

// Two dots lines that wait, a thousand that scroll by at once, the rule, and the closing lines. The
// thousand lines are only buffered, so they reach the screen in one write with the lines after them.
void fade_out()
{
    show_paused("...");
    show_paused("...");
    for (std::int32_t i = 0; i <= 999; ++i) show("...");
    show("------------------------------\n");
    end_of_numeriad();
}

} // namespace

void end_of_numeriad()
{
    show_paused("End\n");
    show_paused("Of\n");
    show_paused("Numeriad\n");
}

void zabiend()
{
    show_paused("유클리타고라스:잠깐..\n");
    show_paused("유클리타고라스:진짜 네가 내 손자인가..?\n");
    show_paused("나: 맞습니다.\n");
    show_paused("유클리타고라스: 이야기를 하나 들려주지...\n");
    show("먼 옛날의 일이야...\n");
    show_paused("난 미스매스라는 도시를 만들고, 며칠간 여행을 떠났었어...\n");
    show_paused("그동안 괴물들에게 내 백성들이 죽어나갔지..\n");
    show_paused("다행히 괴물들은 내 저주에 걸려 죽이기 쉽도록 된 상태였지..\n");
    show("난 방심했었어...\n");
    show_paused("그중에 정신을 이상하게 만드는 괴물 데프컬러가 나를 공격했어..\n");
    show_paused("나는 괴물로부터 도시를 지켜야 한다는 생각이 내 머리에 계속 맴돌았고\n");
    show_paused("거기서 난 벗어나지 못했지..\n");
    show_paused("아까 너를 공격한 것도 그 때문이야.\n");
    show("미안하다...\n");
    show("나: ...\n");
    show_paused("나: 이제 집에 돌아갈 시간이에요..\n");
    show_paused("유클리타고라스:그래, 그러자고.\n");
    fade_out();
}

void killend()
{
    show_paused("유클리타고라스: 크으으으윽...\n");
    show_paused("나: 할아버지? 할아버지!!\n");
    show_paused("유클리타고라스: 한 가지만 묻겠다.. 왜 나를 할아버지라고 부르는 것이지?!\n");
    show_paused("나: 미스매스의 창조자이자 실종된 사람..\n");
    show_paused("유클리타고라스: 그래.. 그게 바로 나다....\n");
    show_paused("유클리타고라스: 으윽...으으윽...\n");
    show_paused("나: 안돼요.. 할아버지!!\n");
    // The cry: 안, a blank, 돼, two syllables 애, then 27 vowel letters ㅐ (U+3150) and 32 exclamation marks.
    show_paused("안 돼애애ㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐㅐ!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
    fade_out();
}

} // namespace numeriad
