// The kill route's finale: Infinity Trangular, its sums, its three subtraction bouts and the final assault.
#include "finales/finales.hpp"

#include "console/console.hpp"
#include "common/paused.hpp"
#include "finales/closing.hpp"

#include <string_view>

namespace numeriad {
namespace {

// Astral force: each a product of two numbers that no 32-bit answer can hold.
constexpr std::string_view first_astral =
    "2010330428309481908102801284019 * 12481729434248172434981274912 = ?!?!?!?!?!?!?!?!?!?!?!?!?!\n";
constexpr std::string_view second_astral =
    "34131330428309481908102801284019 * 57991729434248172434981274912 = ?!?!?!?!?!?!?!?!?!?!?!?!?!\n";

void trangular_appears()
{
    show_paused(figure::infinity_trangular);
}

// tdap is one answer for the whole finale: an entry that is not a number keeps the answer before it.
bool sum_solved(std::int32_t tx, std::int32_t ty, answer& tdap)
{
    print("%d + %d=?!?!?!?!?!?!?!?!\n", tx, ty);
    ask(tdap);
    return tdap == add(tx, ty);
}

bool difference_solved(std::int32_t tx, std::int32_t ty, answer& tdap)
{
    print("%d - %d=?!?!?!?!?!?!?!?!\n", tx, ty);
    ask(tdap);
    return tdap == sub(tx, ty);
}

// Only exactly 1 is mercy; every other entry is an attack. A non-number keeps the earlier choice, which
// was an attack, or there was none.
bool mercy_chosen(answer& chosex)
{
    show("1....자비 2....공격\n");
    ask(chosex);
    return chosex == 1;
}

void attack_dodged()
{
    show_paused("인피니티 트랭귤러는 공격을 가볍게 피했다!\n");
    show_paused("나: 언젠가는 공격을 받게 될 거다!!!\n");
    show_paused("트랭귤러: 하지만 지금은 아니지.\n");
}

// The problem no number can answer, then the player's death; the game ends without a restart.
outcome astral_force(std::string_view astral, answer& tdap)
{
    show(astral);
    ask(tdap); // whatever is typed, the death follows
    show_paused("트랭귤러:잘 가게나..\n");
    show_paused("죽음이 당신을 엄습했다...\n");
    show_paused("----------------------------------------------------------------\n");
    show_paused("end of numeriad...\n");
    return outcome::end_game;
}

// After a wrong answer.
outcome revenge_death(std::string_view astral, answer& tdap)
{
    trangular_appears();
    show_paused("트랭귤러:내 친구들과 나의 복수로!!!\n");
    show_paused("너를 이 세계에서 완전히 추방하겠노라!!!\n");
    show_paused("나: 잠깐만.. 이러러는게 아니였어..!\n");
    show_paused("변명은 필요엾다!!\n");
    show_paused("인피니티 카운팅-아스트랄 포스!!!\n");
    return astral_force(astral, tdap);
}

// After the player chose mercy: three lines of scorn, then always the first astral force.
outcome mercy_death(std::string_view scorn1, std::string_view scorn2, std::string_view scorn3, answer& tdap)
{
    trangular_appears();
    show_paused(scorn1);
    show_paused(scorn2);
    show_paused(scorn3);
    return astral_force(first_astral, tdap);
}

} // namespace

outcome infinitytrangular()
{
    answer tdap;
    answer chosex;
    reseed();
    show_paused("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
    show_paused("나: 트..트랭귤러..??\n");
    show_paused("그래..\n");
    show_paused("나!!!!!!다!!!!!!!!!!!\n");
    trangular_appears();
    show_paused("나는 네가 죽인 모든 것들의 복수자!!!\n");
    show_paused("인피니티 트랭귤러다!!!!!\n");
    show_paused("나: 얼마나 강한지 따져 봐야 하겠군...\n");

    {
        const std::int32_t tx = roll(10000);
        const std::int32_t ty = roll(10000);
        if (!sum_solved(tx, ty, tdap)) return revenge_death(first_astral, tdap);
    }
    show_paused("트랭귤러: 내가 일반 몬스터 같냐? 그거 하나 맞췄다고 좋아하게?\n");
    show_paused("트랭귤러: 더 무서운 공격이 기다리고 있다!\n");

    {
        // The generator never yields more than 32767, so these operands stay within 0..32767.
        const std::int32_t tx = roll(100000);
        const std::int32_t ty = roll(100000);
        trangular_appears();
        if (!sum_solved(tx, ty, tdap)) return revenge_death(second_astral, tdap);
    }
    if (mercy_chosen(chosex)) {
        return mercy_death("트랭귤러: 하! 자비.. 자비라고?!?!?!\n", "트랭귤러: 지금 나에게 자비를 베푼 거냐??\n",
                           "트랭귤러: 인피니티 카운팅-아스트랄 포스!!!\n", tdap);
    }
    attack_dodged();

    // Three subtraction bouts, each reseeded: bouts begun within one second show the same operands.
    for (std::int32_t y = 0; y <= 2; ++y) {
        reseed();
        const std::int32_t tx = roll(10000);
        const std::int32_t ty = roll(1000);
        trangular_appears();
        if (!difference_solved(tx, ty, tdap)) return revenge_death(first_astral, tdap);
        if (mercy_chosen(chosex)) {
            return mercy_death("하! 자비.. 자비라고?!?!?!\n", "지금 나에게 자비를 베푼 거냐??\n",
                               "인피니티 카운팅-아스트랄 포스!!!\n", tdap);
        }
        if (y == 0) {
            show_paused("나: 죽어라, 이 괴물아!!\n");
            show_paused("트랭귤러: 살인마는 입 다물고 있으라고!!\n");
        } else if (y == 1) {
            show_paused("나: 날카로운 공격이다.\n");
            show_paused("트랭귤러:갑자기 진지해졌군. 내가 그렇게 무섭냐??\n");
        } else {
            show_paused("나: 이제 좀 공격을 받을 때도 되지 않았냐?\n");
            show_paused("트랭귤러:그래, 내가 지금 지쳐가긴 해..잠깐, 내가 지금 무슨 말을..?\n");
            show_paused("트랭귤러:난 절대 지치지 않아!\n");
        }
        attack_dodged();
    }

    // The final assault: both prompts invite any key but read a number, which nothing looks at.
    show_paused("트랭귤러가 힘들어하는 것이 눈에 보인다\n");
    trangular_appears();
    show_paused("트랭귤러: 내 턴이 끝나면 너는 나를 죽이겠지!!\n");
    show_paused("트랭귤러: 그러니까 나는 내 턴을 계속할 거야!!\n");
    show_paused("나: 그럴 일은 없다!\n");
    answer paaed;
    show("트랭귤러가 잠들었다.\n\n공격....아무 키나 누르시오 ");
    ask(paaed);
    show_paused("트랭귤러를 공격했다.\n");
    show_paused("트랭귤러가 공격을 피했다.\n");
    show_paused("트랭귤러:내가 그런 자잘한 술수에 넘어갈 것 같냐?\n");
    show("공격...아무키나 누르시오.\n");
    ask(paaed);
    show_paused("트랭귤러를 공격했다.\n");
    show_paused("트랭귤러: 아무리 공격해도 나는....나는....\n");
    show_paused("트랭귤러의 무게중심에 공격을 꽂아넣었다!!!!\n");
    show_paused(figure::broken_infinity_trangular);
    show_paused("트랭귤러: 안 돼애애애애애애애애애애애애애애애애!!!!!!!!\n");
    show_paused("트랭귤러가 재로 변해서 사라졌다.\n");
    show_paused("나: 이게.......\n");
    show_paused("끝인가....\n");
    show_paused("-------------------------------------\n");
    show_paused(finale_closing);
    return outcome::temple_loop;
}

} // namespace numeriad
