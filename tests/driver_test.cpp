// The game script: the prologue, the start prompt and the corridor.
#include "journey/scenes.hpp"
#include "tests/scripted.hpp"

#include <string>

namespace numeriad {
namespace {

using scripted::begin;
using scripted::enters;
using scripted::finishes;
using scripted::same_text;
using scripted::transcript;

// The prologue as the transcript shows it, every pause answered with Enter.
std::string prologue()
{
    const char* screens[] = {
        "PLEASE PRESS ENTER KEY....\n",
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
    std::string all;
    for (const char* screen : screens) all += std::string(screen) + "\n[pause]";
    return all + "계속하시겠습니까..?!\n예...1 아니요...0\n";
}

std::string corridor(std::int32_t r)
{
    std::string all;
    for (std::int32_t i = 0; i < 10 * r; ++i) all += "...\n";
    return all + "무언가 기운이 심상치 않다.\n\n[pause]막다른 길인 것 같다.\n\n[pause]...\n...\n...\n...\n[pause]";
}

// A clock value whose first roll(50) after the reseed is r.
std::int64_t clock_for_corridor(std::int32_t r)
{
    for (std::int64_t t = scripted::default_clock;; ++t)
        if (scripted::known_rand(t).roll(50) == r) return t;
}

TEST(Driver, ZeroAtTheStartPromptEndsTheGame)
{
    begin(enters(20), "0\n");
    EXPECT_TRUE(finishes(play));
    EXPECT_TRUE(same_text(prologue() + "[ask 0]", transcript()));
    EXPECT_EQ(scripted::keys_left(), 5u);
}

TEST(Driver, MinusOneGoesStraightToTheCorridor)
{
    for (const std::int32_t r : {0, 1, 27, 49}) {
        begin(enters(18), "-1\n", clock_for_corridor(r));
        finishes(play);
        const std::string expected = prologue() + "[ask -1]" + corridor(r);
        EXPECT_TRUE(same_text(expected, transcript().substr(0, expected.size()))) << "roll " << r;
    }
}

} // namespace
} // namespace numeriad
