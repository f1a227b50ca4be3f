// Building blocks of expected transcripts, and the transcripts of the two endings (Enter at every pause,
// so no key is echoed).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace numeriad::expected {

// Each line shown, then one pause.
inline std::string paused(std::initializer_list<std::string_view> lines)
{
    std::string text;
    for (const std::string_view line : lines) {
        text += line;
        text += "\n[pause]";
    }
    return text;
}

// How many keys a transcript waits for.
inline std::size_t pauses_in(std::string_view transcript)
{
    std::size_t n = 0;
    for (std::size_t at = transcript.find("[pause]"); at != std::string_view::npos;
         at = transcript.find("[pause]", at + 1))
        ++n;
    return n;
}

inline std::string fade_out()
{
    std::string text = paused({"...", "..."});
    for (int i = 0; i < 1000; ++i) text += "...\n";
    text += "------------------------------\n\n";
    text += paused({"End\n", "Of\n", "Numeriad\n"});
    return text;
}

inline std::string zabiend()
{
    return paused({"유클리타고라스:잠깐..\n", "유클리타고라스:진짜 네가 내 손자인가..?\n", "나: 맞습니다.\n",
                   "유클리타고라스: 이야기를 하나 들려주지...\n"}) +
           "먼 옛날의 일이야...\n\n" + paused({"난 미스매스라는 도시를 만들고, 며칠간 여행을 떠났었어...\n"}) +
           paused({"그동안 괴물들에게 내 백성들이 죽어나갔지..\n",
                   "다행히 괴물들은 내 저주에 걸려 죽이기 쉽도록 된 상태였지..\n"}) +
           "난 방심했었어...\n\n" + paused({"그중에 정신을 이상하게 만드는 괴물 데프컬러가 나를 공격했어..\n"}) +
           paused({"나는 괴물로부터 도시를 지켜야 한다는 생각이 내 머리에 계속 맴돌았고\n",
                   "거기서 난 벗어나지 못했지..\n", "아까 너를 공격한 것도 그 때문이야.\n"}) +
           "미안하다...\n\n나: ...\n\n" + paused({"나: 이제 집에 돌아갈 시간이에요..\n"}) +
           paused({"유클리타고라스:그래, 그러자고.\n"}) + fade_out();
}

inline std::string killend()
{
    std::string cry = "안 돼애애";
    for (int i = 0; i < 27; ++i) cry += "\u3150";
    cry += std::string(32, '!');
    cry += "\n";
    return paused({"유클리타고라스: 크으으으윽...\n", "나: 할아버지? 할아버지!!\n",
                   "유클리타고라스: 한 가지만 묻겠다.. 왜 나를 할아버지라고 부르는 것이지?!\n",
                   "나: 미스매스의 창조자이자 실종된 사람..\n", "유클리타고라스: 그래.. 그게 바로 나다....\n",
                   "유클리타고라스: 으윽...으으윽...\n", "나: 안돼요.. 할아버지!!\n", cry}) +
           fade_out();
}

} // namespace numeriad::expected
