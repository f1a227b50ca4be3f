// The pieces of the field fights that the first path, the MOTHERSTAR revenge and the time loop share.
#pragma once

#include "console/console.hpp"

#include <cstdint>
#include <string_view>

namespace numeriad {

// How one field encounter ended: lost (the game restarts), or won and then spared or executed.
enum class verdict { lost, spared, executed };

// The lines of dots that open an encounter or a duel, each followed by a pause.
void approach(std::int32_t times = 3, std::string_view line = "...");

// The spare prompt, as the verdict it gives: only exactly 1 spares.
verdict spare(std::string_view spare_line, std::string_view execute_line);

// Lines that the time-loop fights of the Ragniche finale share with the field fights; the answer lines are
// shown after a sum, before the answer is judged.
inline constexpr std::string_view death_trangular_appears = "앗! 죽음의 트랭귤러가 나타났다!\n";
inline constexpr std::string_view death_trangular_challenge = "죽음의 트랭귤러가 죽음의 배틀을 걸어왓다!\n";
inline constexpr std::string_view death_trangular_taunt = "트랭귤러:나는 죽음이다!!!\n";
inline constexpr std::string_view trangular_answer_line = "나: 답은 이것이다 이 삼각형 괴물아!\n";
inline constexpr std::string_view chaos_rectangular_appears = "앗! 혼돈의 렉랭귤러가 나타났다!\n";
inline constexpr std::string_view chaos_rectangular_challenge = "혼돈의 렉랭귤러가 죽음의 배틀을 걸어왓다!\n";
inline constexpr std::string_view chaos_rectangular_taunt = "렉텡귤러:혼돈을 막을 사람은 없다!!!\n";
inline constexpr std::string_view rectangular_answer_line = "나: 답은 이것이다 이 사각형 괴물아!\n";
inline constexpr std::string_view chaos_retort_first = "나: 내가 너의 혼돈을 막았다!\n";
inline constexpr std::string_view chaos_retort_second = "나: 혼돈은 뭐가 혼돈이라는 거야.. 푸흡!\n";
inline constexpr std::string_view pentakiller_appears = "앗! 화염의 펜타킬러가 나타났다!\n";
inline constexpr std::string_view pentakiller_taunt = "펜타킬러:내 화염을 막아 보시지!!!\n";
inline constexpr std::string_view pentakiller_half_left = "펜타킬러: 아직이다! 나는 체력이 반이나 남아있는데 너는 어떨까..?!\n";
inline constexpr std::string_view pentakiller_again = "펜타킬러:이번에도 버틸 수 있을까?!\n";
inline constexpr std::string_view pentagon_answer_line = "나: 답은 이것이다 이 오각형 괴물아!\n";

// The MOTHERSTAR revenge ends with the grey Starhand's defeat lines as well.
inline constexpr std::string_view starhand_defeat = "당신은 스타핸드에게 당했다!\n";

} // namespace numeriad
