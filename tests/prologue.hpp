// The texts the game shows before the start prompt, as the tests expect them: one place for the scene
// tests and the end-to-end tests.
#pragma once

#include <string_view>

namespace numeriad::expected {

inline constexpr std::string_view first_line = "PLEASE PRESS ENTER KEY....\n";

// The fourteen prologue texts, each followed by a pause.
inline constexpr std::string_view prologue_lines[] = {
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

} // namespace numeriad::expected
