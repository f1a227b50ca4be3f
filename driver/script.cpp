// The game script: prologue, start prompt, first path, corridor, route choice, and the three exits.
#include "driver/driver.hpp"

#include "console/console.hpp"
#include "common/outcome.hpp"
#include "common/paused.hpp"
#include "finales/finales.hpp"
#include "journey/journey.hpp"
#include "temple/temple.hpp"

#include <string_view>

namespace numeriad {
namespace {

constexpr std::string_view prologue_lines[] = {
    "에필로그\n",
    "아주 오래된 고대 도시, 미스매스...\n",
    "그 도시는 유클리타고라스가 창조 한 후 수학에 능통한 사람들이 살고 있었는데...\n",
    "어느 날 지하세계(netherdeep)의 괴물들이 찾아와 마을을 파괴하고\n",
    "자신들의 도시로 만들었지만\n",
    "유클리타고라스가 쳐 놓은 방어저주에 걸려...\n",
    "그들은 원래 형체를 잃어버린 결과\n",
    "미스매스의 신전에 있던 갖가지 도형에 깃들어\n",
    "지금까지 복수심을 키우며 살아왔다.\n",
    "...\n\n...\n...\n\n..\n\n......\n\n\n..\n",
    "나: 여긴 어디지...\n",
    "나:뭐야..\n",
    "미스매스...?\n",
    "어디서 많이 들어본 이름인데...\n",
};

void corridor()
{
    const std::int32_t r = roll(50);
    for (std::int32_t i = 0; i < 10 * r; ++i) show("...");
    show_paused("무언가 기운이 심상치 않다.\n");
    show_paused("막다른 길인 것 같다.\n");
    show_paused("...\n...\n...\n...");
}

// One game, from its first line to the exit it leaves by.
outcome game()
{
    begin_game();
    show_paused("PLEASE PRESS ENTER KEY....\n");
    for (const std::string_view line : prologue_lines) show_paused(line);
    std::int32_t zabi = 0;
    std::int32_t kill = 0;
    reseed();

    show("계속하시겠습니까..?!");
    show("예...1 아니요...0");
    // Not preset: an entry that is not a number plays the first path, like any answer but 0 and -1.
    answer yesno;
    ask(yesno);
    if (yesno == 0) return outcome::end_game;
    if (yesno != -1) {
        const outcome path = firstpath(zabi, kill);
        if (path != outcome::go_on) return path;
    }

    corridor();
    if (zabi == 5) return techcircle();
    if (kill == 5) return infinitytrangular();
    return ragniche();
}

} // namespace

void play()
{
    outcome way = game();
    while (way == outcome::restart_game) way = game();
    if (way == outcome::temple_loop) {
        while (ug() != 1) {
        }
    }
}

} // namespace numeriad
