// The neutral route's finale: Ragniche's trick question, three time-loop turns, the standoff and the flight.
#include "finales/finales.hpp"

#include "console/console.hpp"
#include "common/fights.hpp"
#include "common/paused.hpp"
#include "finales/timeloop.hpp"

#include <string_view>

namespace numeriad {
namespace {

constexpr std::string_view backtrack_force = "타임 어택-백트랙 포스!!\n";

// Ragniche's defeat texts, then a new game. The second line has its dots only after a lost time loop.
outcome defeat(std::string_view thrown_out)
{
    show_paused("당신은 기록의 라그니쳬에게 당했다!\n\n어딘가에서 낄낄 웃는 소리가 들려온다.\n");
    show_paused(thrown_out);
    return outcome::restart_game;
}

// One throw back in time: a fresh seed, one of the three encounters picked by chance, and the time
// banner. 1 when the player came through.
std::int32_t time_loop_turn()
{
    reseed();
    const std::int32_t nansu = roll(10) + 1;
    std::int32_t qreturn = 0;
    switch (nansu % 3) {
    case 0: qreturn = tri(); break;
    case 1: qreturn = rec(); break;
    default: qreturn = pen(); break;
    }
    show_paused(time_banner);
    return qreturn;
}

// Ragniche's taunt between two turns; atk is the number of turns still to play, this one included.
void taunt(std::int32_t atk)
{
    show_paused(figure::ragniche_face);
    if (atk == 2) show("하.. 끝까지 해보겠다는 건가..?\n");
    show_paused("용케 다시 돌아왔군.\n");
    show_paused("꼭 돌아오는 것만이 좋은 것이 아닐 텐데..\n\n나와 함께 이 시간속에 영원히 갇히고 싶은 거냐..?\n");
    show_paused(backtrack_force);
}

// A time attack that no longer works: the banner breaks off before its last letter.
void failed_time_attack()
{
    show_paused("이제 다시 각오해라!!\n");
    show_paused("timetimetimetimetim\n");
    show_paused("젠장! 이게 어떻게 된 거야..?!?!?!\n");
}

void stuck_time()
{
    show_paused(figure::ragniche_face);
    show_paused("끝까지 해보자..\n");
    show_paused("타임어택-백트렉 포스!!\n");
    show_paused("timetimetimetimetime\n");
    show_paused("뭐..뭐야..?왜 안되는거지?\n");
    failed_time_attack();
    show_paused("...\n...\n...");
    show_paused("기록의 라그니쳬가 당황했다.\n");
}

// Only fleeing leaves the standoff. The loop ends at the end of input too, since ask then ends the game.
void standoff()
{
    // One answer for the whole standoff: an entry that is not a number repeats the choice before it.
    answer choice;
    for (;;) {
        show("자비...1 공격...2 도망...3\n");
        ask(choice);
        if (choice == 3) return;
        if (choice == 1) {
            show_paused("자비 따위 바라지도 않는다!!\n");
        } else if (choice == 2) {
            show_paused("하! 이 상황에 나에게 공격이라고..?!?!\n\n라그니쳬는 가볍게 공격을 피했다.\n");
        }
        failed_time_attack();
    }
}

outcome flee()
{
    show_paused(figure::startled_ragniche_face);
    show_paused("잠깐!! 너 어디 가는 거야..!!!\n");
    show_paused("내 이야기를 좀 들어 보고 가라고!!\n");
    show("들어 보시겠습니까? 예..1 아니오..2\n");
    answer playeryn;
    ask(playeryn);
    if (playeryn == 1) {
        show_paused("기록이라는 능력은 참 재밌는 것이지..\n");
        show_paused("과거와 현재를 마음대로 하는 능력...\n");
        show_paused("그런 의미에서 나와 함께\n");
        show("처음으로 돌아가지 않겠니..?!\n\n수락...1 거절...2\n");
        // The same answer as the question before: an entry that is not a number keeps its 1.
        ask(playeryn);
        if (playeryn == 1) {
            show_paused("하...하하...하하하...하하하하...하하하하하!!!\n\n넌 내 술수에 걸려들었다\n");
            show_paused("이 게임을, 처음부터 다시 시작하는 거야!!!!\n\n\n");
            return outcome::restart_game;
        }
        show_paused("절대 안 돼!! 여기서 나갈 순 없어!!!\n");
    }
    show_paused("안돼애애애애애애애애애애애애애애애애!!!!!!!\n");
    show_paused("당신은 기록의 라그니쳬로부터 도망쳤다.\n");
    show_paused("---------------------------------------------------------\n");
    // The temple battle begins right under the closing line.
    show("END OF NUMERIAD");
    return outcome::temple_loop;
}

} // namespace

outcome ragniche()
{
    std::int32_t atk = 3;
    show_paused("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    show_paused("앗! 기록의 라그니쳬가 나타났다!!\n");
    show_paused(figure::ragniche_face);
    show_paused("하...하하...하하하...하하하하...하하하하하\n");
    show_paused("\nNUMERIAD...\n...\n...\n..\n.\n RAGNICHE TALE\n\n\n");
    show_paused("너가 생각도 못한 공격을 준비했어!\n");
    show("1+1=?!?!?!");
    answer trick;
    ask(trick);
    if (trick != 2) return defeat("필드에서 쫓겨났다\n");
    show_paused("재밌군...\n하...하하...하하하...하하하하...하하하하하\n");
    show_paused(figure::ragniche_face);
    show_paused("잠깐. 설마 이게 끝이라고 생각한 건 아니겠지.\n");
    show_paused("내가 왜 기록의 라그니쳬인 줄은 아는가..?!?!\n");
    show_paused(backtrack_force);

    while (atk != 0) {
        if (time_loop_turn() == 0) return defeat(driven_off);
        if (atk != 1) taunt(atk);
        atk = atk - 1;
    }
    stuck_time();
    standoff();
    return flee();
}

} // namespace numeriad
