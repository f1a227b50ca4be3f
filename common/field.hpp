// The pieces of the field fights that the first path, the MOTHERSTAR revenge and the time loop share.
#pragma once

#include "console/console.hpp"
#include "common/paused.hpp"

#include <cstdint>
#include <string_view>

namespace numeriad {

// How one field encounter ended: lost (the game restarts), or won and then spared or executed.
enum class verdict { lost, spared, executed };

// The lines of dots that open an encounter or a duel, each followed by a pause. Inline, like
// show_paused: its dots are then copied as a text of known length.
inline void approach(std::int32_t times = 3, std::string_view line = "...")
{
    for (std::int32_t i = 0; i < times; ++i) show_paused(line);
}

// The spare prompt, as the verdict it gives: only exactly 1 spares.
verdict spare(std::string_view spare_line, std::string_view execute_line);

// A sum as the field fights stage it after the monster's figure, in the order the player meets it: the
// line the monster appears with, two operands, its challenge and its taunt, the sum problem, and the
// player's answer line, which is shown whatever was typed, before the answer is judged.
struct field_sum {
    bool idle_roll = false;   // one roll(50) before the appearance line, drawn only to move the generator on
    std::string_view appears;
    std::int32_t modulus = 0; // a is roll(modulus) + offset, then b the same way
    std::int32_t offset = 0;
    std::string_view challenge;
    std::string_view taunt;
    std::string_view answer_line;
    bool answer_waits = true; // a pause after the answer line
};

// Stages the sum: true when the answer is right. dap is the caller's answer, never preset: an entry that
// is not a number keeps the answer before it, or none at all, which loses.
bool sum_won(const field_sum& sum, answer& dap);

// The Pentakiller's second sum, which the field and the time loop both ask after a right first answer:
// it is only half beaten. True when the answer is right.
bool pentakiller_second_sum(answer& dap);

// The sums of the monsters that the time loop brings back, as the field stages them.
inline constexpr std::string_view trangular_answer_line = "나: 답은 이것이다 이 삼각형 괴물아!\n";
inline constexpr field_sum death_trangular_sum = {
    .appears = "앗! 죽음의 트랭귤러가 나타났다!\n",
    .modulus = 100,
    .challenge = "죽음의 트랭귤러가 죽음의 배틀을 걸어왓다!\n",
    .taunt = "트랭귤러:나는 죽음이다!!!\n",
    .answer_line = trangular_answer_line,
    .answer_waits = false,
};
inline constexpr field_sum chaos_rectangular_sum = {
    .idle_roll = true,
    .appears = "앗! 혼돈의 렉랭귤러가 나타났다!\n",
    .modulus = 1000,
    .challenge = "혼돈의 렉랭귤러가 죽음의 배틀을 걸어왓다!\n",
    .taunt = "렉텡귤러:혼돈을 막을 사람은 없다!!!\n",
    .answer_line = "나: 답은 이것이다 이 사각형 괴물아!\n",
};
inline constexpr std::string_view pentakiller_appears = "앗! 화염의 펜타킬러가 나타났다!\n";
inline constexpr field_sum pentakiller_sum = {
    .appears = pentakiller_appears,
    .modulus = 1000,
    .offset = 100,
    .challenge = "화염의 펜타킬러가 죽음의 배틀을 걸어왓다!\n",
    .taunt = "펜타킬러:내 화염을 막아 보시지!!!\n",
    .answer_line = "나: 답은 이것이다 이 오각형 괴물아!\n",
};

// The chaos Rectangular's retort, in the field and in the time loop.
inline constexpr std::string_view chaos_retort_first = "나: 내가 너의 혼돈을 막았다!\n";
inline constexpr std::string_view chaos_retort_second = "나: 혼돈은 뭐가 혼돈이라는 거야.. 푸흡!\n";

// The MOTHERSTAR revenge ends with the grey Starhand's defeat lines as well.
inline constexpr std::string_view starhand_defeat = "당신은 스타핸드에게 당했다!\n";

} // namespace numeriad
