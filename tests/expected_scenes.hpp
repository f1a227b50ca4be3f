// The transcripts the driver, first-path and MOTHERSTAR tests expect, built step by step from the scenes'
// texts and the known rolls, together with the keys and lines that the player types along the way.
#pragma once

#include "common/scenes.hpp"
#include "tests/prologue.hpp"
#include "tests/scripted.hpp"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace numeriad::expected {

// The figures, as shown.
constexpr std::string_view trangular_figure = "   0\n  @0@\n0000000\n";
constexpr std::string_view rectangular_figure = "0000000\n00@0@00\n0000000\n";
constexpr std::string_view dark_trangular_figure = "    1\n  1@1@1\n111111111\n";
constexpr std::string_view pentakiller_figure = "   0\n  000\n00@0@00\n 00000\n  000\n";
constexpr std::string_view starhand_figure = "   0\n   0\n00@0@00\n  0 0\n 0   0\n";
constexpr std::string_view motherstar_figure =
    "       **    \n       **   \n       **   \n****************\n  ****@**@**** \n     **  **\n"
    "    **    **\n   **      **\n\n";
constexpr std::string_view cracked_motherstar_figure =
    "       **    \n       **   \n       **   \n****************\n  ******-***** \n     **  **\n"
    "    **    **\n   **      **\n\n";

// What the player types at a problem.
enum class sum { right, wrong, not_a_number };

// One script in the making: the keys and lines to play, the transcript expected, and the generator as the
// scenes will draw it.
struct run {
    std::int64_t clock;       // the clock when the script starts
    std::int64_t scene_clock; // the clock when a scene reseeds
    scripted::known_rand rng;
    std::string keys;
    std::string lines;
    std::string text;
    std::optional<std::int32_t> dap; // the first path's one answer, as the player has left it

    explicit run(std::int64_t at = scripted::default_clock, std::int64_t later = -1)
        : clock(at), scene_clock(later < 0 ? at : later), rng(at)
    {
    }

    void reseed() { rng = scripted::known_rand(scene_clock); }
    std::int32_t roll(std::int32_t n) { return rng.roll(n); }

    void show(std::string_view t)
    {
        text += t;
        text += '\n';
    }
    void pause()
    {
        text += "[pause]";
        keys += '\n';
    }
    void paused(std::string_view t)
    {
        show(t);
        pause();
    }
    void paused(std::initializer_list<std::string_view> ts)
    {
        for (const std::string_view t : ts) paused(t);
    }
    void figure(std::string_view lines_shown) { text += lines_shown; }
    // A stretch built elsewhere: what it shows, with an Enter for each of its pauses, and the lines typed.
    void append(std::string_view shown, std::string_view typed_lines = {})
    {
        text += shown;
        lines += typed_lines;
        for (std::size_t at = shown.find("[pause]"); at != std::string_view::npos; at = shown.find("[pause]", at + 1))
            keys += '\n';
    }
    void type(std::string_view typed)
    {
        lines += typed;
        lines += '\n';
        text += "[ask ";
        text += typed;
        text += "]";
    }
    // Types the answer of the given kind to a problem whose result is right, into the variable held in
    // answer_kept (kept as it was for an entry that is not a number); true when the answer is judged right.
    bool answer(sum kind, std::int32_t right, std::optional<std::int32_t>& answer_kept)
    {
        if (kind == sum::not_a_number) {
            type("x");
        } else {
            answer_kept = kind == sum::right ? right : right + 1;
            type(std::to_string(*answer_kept));
        }
        return answer_kept == right;
    }
    bool sum_problem(std::int32_t a, std::int32_t b, sum kind, std::optional<std::int32_t>& answer_kept)
    {
        text += std::to_string(a) + " + " + std::to_string(b) + " = ?!?!?!?!\n\n";
        return answer(kind, a + b, answer_kept);
    }
};

// What the player does in one field encounter or duel.
struct turn {
    sum answer = sum::right;
    std::string_view reply = "0"; // typed at the encounter's retort or joke prompt
    std::string_view spare = "1"; // typed at the spare prompt; only "1" spares
};

// A right answer, then sparing or executing; the reply "0".
constexpr turn spares{sum::right, "0", "1"};
constexpr turn executes{sum::right, "0", "0"};

inline void spare_prompt(run& r, std::string_view typed, std::string_view spare_line, std::string_view execute_line)
{
    r.paused("살려줄 것입니까?\n");
    r.show("자비...1 처형...0\n");
    r.type(typed);
    r.paused(typed == "1" ? spare_line : execute_line);
}

inline void two_way_retort(run& r, std::string_view typed, std::string_view first, std::string_view second)
{
    r.show("대사를 말하고 싶다면 0과 1중 아무 키나 누르십시오.\n");
    r.type(typed);
    r.paused(typed == "1" ? first : second);
}

inline void approach(run& r, int times = 3, std::string_view line = "...")
{
    for (int i = 0; i < times; ++i) r.paused(line);
}

// Each encounter returns true when it was won.
inline bool death_trangular(run& r, const turn& t)
{
    approach(r);
    r.figure(trangular_figure);
    r.pause();
    r.paused("앗! 죽음의 트랭귤러가 나타났다!\n");
    const std::int32_t a = r.roll(100);
    const std::int32_t b = r.roll(100);
    r.paused("죽음의 트랭귤러가 죽음의 배틀을 걸어왓다!\n");
    r.paused("트랭귤러:나는 죽음이다!!!\n");
    const bool won = r.sum_problem(a, b, t.answer, r.dap);
    r.show("나: 답은 이것이다 이 삼각형 괴물아!\n");
    if (!won) {
        r.paused({"당신은 트랭귤러에게 당했다!\n", "필드에서 쫓겨났다.\n"});
        return false;
    }
    r.paused("승리를 거뒀다!\n");
    spare_prompt(r, t.spare, "죽음의 트랭귤러를 살려주었다!\n", "죽음의 트랭귤러를 없애버렸다!\n");
    return true;
}

inline bool chaos_rectangular(run& r, const turn& t)
{
    approach(r);
    r.figure(rectangular_figure);
    r.pause();
    r.roll(50);
    r.paused("앗! 혼돈의 렉랭귤러가 나타났다!\n");
    const std::int32_t a = r.roll(1000);
    const std::int32_t b = r.roll(1000);
    r.paused("혼돈의 렉랭귤러가 죽음의 배틀을 걸어왓다!\n");
    r.paused("렉텡귤러:혼돈을 막을 사람은 없다!!!\n");
    const bool won = r.sum_problem(a, b, t.answer, r.dap);
    r.paused("나: 답은 이것이다 이 사각형 괴물아!\n");
    if (!won) {
        r.paused({"당신은 렉텡귤러에게 당했다!\n", "필드에서 쫓겨났다...\n"});
        return false;
    }
    r.paused("승리를 거뒀다!\n");
    two_way_retort(r, t.reply, "나: 내가 너의 혼돈을 막았다!\n", "나: 혼돈은 뭐가 혼돈이라는 거야.. 푸흡!\n");
    r.paused("렉랭귤러: 차라리 나를 죽여라!\n");
    spare_prompt(r, t.spare, "혼돈의 렉텡귤러를 살려주었다!\n", "혼돈의 렉텡귤러를 없애버렸다!\n");
    return true;
}

// The reply is typed at the joke prompt: "1" makes the joke.
inline bool dark_trangular(run& r, const turn& t)
{
    approach(r, 3, "...\n");
    r.figure(dark_trangular_figure);
    const std::int32_t a = r.roll(100);
    const std::int32_t b = r.roll(100);
    r.paused("암흑의 트랭귤러가 암흑의 배틀을 걸어왓다!\n");
    r.paused("트랭귤러:나는 암흑이다!!!\n");
    r.show("드립을 치시겠습니까?\n");
    r.show("1...예  2... 아니오");
    r.type(t.reply);
    if (t.reply == "1") r.paused({"나: 너는 어두운 검은색이구나!!\n", "트랭귤러가 자신을 욕하는 것인지도 모르고 실실 웃었다.\n"});
    const bool won = r.sum_problem(a, b, t.answer, r.dap);
    r.show("나: 답은 이것이다 이 삼각형 괴물아!\n");
    if (!won) {
        r.paused({"당신은 트랭귤러에게 당했다!\n", "필드에서 쫓겨났다.\n"});
        return false;
    }
    r.paused("승리를 거뒀다!\n");
    spare_prompt(r, t.spare, "암흑의 트랭귤러를 살려주었다!\n", "암흑의 트랭귤러를 없애버렸다!\n");
    return true;
}

// What the three-way retort shows for a reply, with its pauses marked.
inline std::string three_way_shown(std::string_view typed)
{
    const std::string scorn = "펜타킬러에게 비웃음을 날렸다.\n\n[pause]";
    if (typed == "1") return "네 불에 네가 타 죽은 꼴이 되었군.\n\n[pause][pause]";
    if (typed == "0" || typed == "x") return "나: 화염공격, 별거 아니군!!\n\n[pause]" + scorn;
    return scorn;
}

// The Pentakiller asks two sums: first answers the first, t.answer the second.
inline bool flame_pentakiller(run& r, const turn& t, sum first = sum::right)
{
    approach(r);
    if (r.roll(2) == 1) approach(r, 1);
    r.figure(pentakiller_figure);
    r.pause();
    r.paused("앗! 화염의 펜타킬러가 나타났다!\n");
    std::int32_t a = r.roll(1000) + 100;
    std::int32_t b = r.roll(1000) + 100;
    r.paused("화염의 펜타킬러가 죽음의 배틀을 걸어왓다!\n");
    r.paused("펜타킬러:내 화염을 막아 보시지!!!\n");
    bool won = r.sum_problem(a, b, first, r.dap);
    r.paused("나: 답은 이것이다 이 오각형 괴물아!\n");
    if (won) {
        r.paused("펜타킬러: 아직이다! 나는 체력이 반이나 남아있는데 너는 어떨까..?!\n");
        a = r.roll(10000) + 1000;
        b = r.roll(10000) + 1000;
        r.paused("펜타킬러:이번에도 버틸 수 있을까?!\n");
        won = r.sum_problem(a, b, t.answer, r.dap);
        r.paused("나: 답은 이것이다 이 오각형 괴물아!\n");
    }
    if (!won) {
        r.paused({"당신은 펜타킬러에게 당했다!\n", "필드에서 쫓겨났다...\n"});
        return false;
    }
    r.paused("승리를 거뒀다!\n");
    r.show("대사를 말하고 싶다면 0, 1, 2중 아무 키나 누르십시오.\n");
    r.type(t.reply);
    r.append(three_way_shown(t.reply));
    r.paused("펜타킬러:다음을 기약하지. 꼭 이겨줄테다!\n");
    spare_prompt(r, t.spare, "화염의 펜타킬러를 살려주었다!\n", "화염의 펜타킬러를 없애버렸다!\n");
    return true;
}

inline bool gray_starhand(run& r, const turn& t)
{
    approach(r);
    r.figure(starhand_figure);
    r.pause();
    r.roll(50);
    r.paused("앗! 회색의 스타핸드가 나타났다!\n");
    const std::int32_t a = r.roll(1000);
    const std::int32_t b = r.roll(1000);
    r.paused("회색의 스타핸드가 죽음의 배틀을 걸어왓다!\n");
    r.paused("스타핸드:회색이 얼마나 예쁜 색인지 알아??\n");
    const bool won = r.sum_problem(a, b, t.answer, r.dap);
    r.paused("나: 답은 이것이다 이 별사탕 괴물아!\n");
    if (!won) {
        r.paused({"당신은 스타핸드에게 당했다!\n", "필드에서 쫓겨났다...\n"});
        return false;
    }
    r.paused("승리를 거뒀다!\n");
    two_way_retort(r, t.reply, "나: 우중충한 회색따위 필요없어!\n", "나: 회색이 제일 좋은 색이라고..? 푸흡!\n");
    r.paused("스타핸드: 회색을 비방하는 대신 나를 죽여라!\n");
    spare_prompt(r, t.spare, "회색의 스타핸드를 살려주었다!\n", "회색의 스타핸드를 없애버렸다!\n");
    return true;
}

// The MOTHERSTAR revenge.

struct starhand_texts {
    std::int32_t modulus;
    std::string_view opening, challenge, taunt, answer_line, plea, spare_speech, spare_narration, execution_narration;
};

constexpr starhand_texts red_starhand = {
    1000,
    "붉은색의 스타핸드가 너에게 덤볐다!\n",
    "붉은색의 스타핸드가 죽음의 배틀을 걸어왓다!\n",
    "스타핸드:이 붉은색으로 내 친구 회색의 복수를 해주지!!\n",
    "나: 복수는 용납하지 않겠다!\n",
    "스타핸드: 미안하지만 나도 내 원한을 갚아줄 별들이 많다..\n",
    "나: 붉은색의 스타핸드에게 악감정이 있던 건 아니었어..\n",
    "붉은색의 스타핸드를 살려주었다!\n",
    "붉은색의 스타핸드를 없애버렸다!\n",
};
constexpr starhand_texts purple_starhand = {
    1000,
    "보라색의 스타핸드가 결투를 신청했다!\n",
    "보라색의 스타핸드가 죽음의 배틀을 걸어왓다!\n",
    "스타핸드:보라색으로 후회하라! 후회하라! 후회하라!!\n",
    "나: 너의 공격은 더 이상 통하지 않아!\n",
    "스타핸드: 미안하지만 나도 내 원한을 갚아줄 별들이 많다..\n",
    "나: 회색의 스타핸드에게 악감정이 있던 건 아니었어..\n",
    "보라색의 스타핸드를 살려주었다!\n",
    "보라색의 스타핸드를 없애버렸다!\n",
};
constexpr starhand_texts black_starhand = {
    100000,
    "검은색의 스타핸드가 결투를 신청했다!\n",
    "검은색의 스타핸드가 죽음의 배틀을 걸어왓다!\n",
    "스타핸드:너의 마음속에 검은 암흑을 만들어 주지!\n",
    "나: 그걸 공격이라고...?!\n",
    "스타핸드: 미안하지만 나에게는 내 원한을 갚아줄 마더스타가 있다..\n",
    "나: 회색의 스타핸드에게 악감정이 있던 건 아니었어..\n",
    "검은색의 스타핸드를 살려주었다!\n",
    "검은색의 스타핸드를 없애버렸다!\n",
};

inline void motherstar_appears(run& r)
{
    r.figure(motherstar_figure);
    r.paused("MOTHERSTAR\n");
}

// One duel; true when it was won. dap is the scene's one duel answer.
inline bool duel(run& r, const starhand_texts& s, const turn& t, std::optional<std::int32_t>& dap)
{
    approach(r);
    r.figure(starhand_figure);
    r.pause();
    r.roll(50);
    r.paused(s.opening);
    const std::int32_t a = r.roll(s.modulus);
    const std::int32_t b = r.roll(s.modulus);
    r.paused(s.challenge);
    r.paused(s.taunt);
    const bool won = r.sum_problem(a, b, t.answer, dap);
    r.paused(s.answer_line);
    if (!won) return false;
    r.paused("승리를 거뒀다!\n");
    r.paused(s.plea);
    spare_prompt(r, t.spare, s.spare_speech, "너도 회색의 스타핸드처럼 만들어 주지.\n");
    r.paused(t.spare == "1" ? s.spare_narration : s.execution_narration);
    return true;
}

// What the player types in one phase of the boss fight; strike is typed at the strike prompt after a right
// answer.
struct phase {
    sum answer = sum::right;
    std::string_view strike = "5";
};

inline void endure(run& r) { r.paused({"나: 읔...\n", "...\n", "하지만 버텨냈다!!!\n"}); }

inline void strike(run& r, std::string_view typed)
{
    r.show("공격...press any key.\n");
    r.type(typed);
}

inline void boss_fight(run& r, const std::array<phase, 3>& phases)
{
    r.figure(motherstar_figure);
    r.paused("절대 널 용서하지 않을 것이다! 나를 죽이고 가려면 가라!!!!!\n");
    r.paused("마더스타가 통제불능 상태가 되었다. 죽이는것 외에는 방법이 없다.\n");
    std::optional<std::int32_t> playerdap = 0; // preset once, before the first phase

    r.paused("MOTHERSTAR -STARTS OF DREAM!!!!\n");
    std::int32_t a = r.roll(10), b = r.roll(10), c = r.roll(100), d = r.roll(1000);
    r.text += std::to_string(a) + " * " + std::to_string(b) + " + " + std::to_string(c) + " + " + std::to_string(d) +
              " = ?!?!?!?!?!?!\n";
    if (r.answer(phases[0].answer, a * b + c + d, playerdap)) {
        r.paused("마더스타:용케 맞췄군..\n");
        strike(r, phases[0].strike);
        r.paused("마더스타의 혜성 보호막이 파괴되었다.\n");
    } else {
        endure(r);
    }

    r.figure(motherstar_figure);
    r.paused("MOTHERSTAR -SOUL STAR INVASION!!!!!\n");
    a = r.roll(10000), b = r.roll(10000), c = r.roll(1000), d = r.roll(1000);
    r.text += std::to_string(a) + " + " + std::to_string(b) + " - " + std::to_string(c) + " - " + std::to_string(d) +
              " = ?!?!?!?!?!?\n";
    if (r.answer(phases[1].answer, a + b - c - d, playerdap)) {
        r.paused("마더스타:크아아아아악..!!!!\n");
        strike(r, phases[1].strike);
        r.paused("마더스타에게 큰 데미지를 입혔다!!\n");
    } else {
        endure(r);
    }

    r.figure(motherstar_figure);
    r.paused("MOTHERSTAR -DEVIL STAR EVILIZATION!!!!!\n");
    a = r.roll(10), b = r.roll(10), c = r.roll(10), d = r.roll(10);
    r.text += std::to_string(a) + " * " + std::to_string(b) + " * " + std::to_string(c) + " * " + std::to_string(d) +
              " = ?!?!?!?!?!?\n";
    if (r.answer(phases[2].answer, a * b * c * d, playerdap)) {
        r.paused("마더스타: 안 돼애애애애애애애애..!!!!\n");
        strike(r, phases[2].strike);
        r.paused("마더스의 중심부에 깊숙히 공격을 꽂아넣었다!!\n");
    } else {
        endure(r);
        r.paused("나는 공격을 버텨냄과 동시에 마더스타의 중심부에 깊숙히 공격을 꽂아넣었다!!\n");
    }

    r.figure(cracked_motherstar_figure);
    r.pause();
    r.paused({"마더스타: 윽...\n", "마더스타: 이 원한, 죽어서도 잊지 않겠다!!\n", "마더스타가 6개의 조각으로 쪼개졌다.\n", "..."});
}

// The whole revenge; the result motherstar is expected to return. The boss phases are played only when
// the verdict calls for the fight.
inline std::int32_t motherstar(run& r, const std::array<turn, 3>& duels, const std::array<phase, 3>& phases = {})
{
    r.reseed();
    approach(r, 3, "...\n");
    r.paused("당신의 앞에 별똥별 하나가 떨어졌다...\n");
    r.paused("당신은 하늘을 올려다보았다...\n");
    r.show("별들의 군단이 있었다..!!\n");
    motherstar_appears(r);
    r.paused({"복수의 마더스타가 당신에게 달려들었다!!!\n", "마더스타:감히 스타핸드를 죽이다니!!\n",
              "마더스타:너도 똑같이 만들어 주마!!\n", "마더스타가 많은 별들을 소환했다!!\n"});

    const starhand_texts* const starhands[] = {&red_starhand, &purple_starhand, &black_starhand};
    std::optional<std::int32_t> dap;
    int spared = 0;
    for (int i = 0; i < 3; ++i) {
        if (!duel(r, *starhands[i], duels[static_cast<std::size_t>(i)], dap)) {
            r.paused("스타핸드:크크크크...\n");
            motherstar_appears(r);
            r.paused({"마더스타:나도 네가 한 짓을 똑같이 해주겠다!!!\n", "마더스타가 너에게 혜성을 날렸다.\n",
                      "당신은 스타핸드에게 당했다!\n", "필드에서 쫓겨났다...\n"});
            r.show("end of numeriad...");
            return 0;
        }
        if (duels[static_cast<std::size_t>(i)].spare == "1") ++spared;
    }

    motherstar_appears(r);
    if (spared == 3) {
        r.paused({"마더스타:진짜 너는 회색의 스타핸드에게 악감정은 없었군.\n", "마더스타:용서해 주지.\n",
                  "마더스타:하지만 조건이 있다.\n", "마더스타:우리 별들은, 한 사람 한사람의 소원으로 탄생하는 것이지..\n",
                  "마더스타:너도 회색의 스타핸드를 위해 소원을 빌어줘.\n", "마더스타가 당신의 눈앞에서 사라졌다.\n"});
        return 1;
    }
    if (spared == 0) {
        r.paused({"마더스타:회색의 스타핸드를 줄인 것으로 모자라,\n", "마더스타:다른 별들까지 파괴하다니!!\n",
                  "마더스타:나쁜 녀석!!\n", "나까지 죽여야 할 것이다!!\n"});
    } else {
        r.paused({"마더스타:마음이 오락가락하는군..\n", "마더스타:하지만 대가는 치뤄야 하지!!\n", "덤벼라, 이 살인마야!!!!\n"});
    }
    boss_fight(r, phases);
    return 1;
}

// The player's whole first path: one turn per encounter, and for the revenge after the grey Starhand's
// execution, the duels and boss phases.
struct path {
    std::array<turn, 5> field;
    std::array<turn, 3> duels{};
    std::array<phase, 3> phases{};
    sum pentakiller_first = sum::right;
};

// Builds the expected script of a first path; the outcome firstpath is expected to give.
inline outcome expect_path(run& r, const path& p)
{
    if (!death_trangular(r, p.field[0])) return outcome::restart_game;
    if (!chaos_rectangular(r, p.field[1])) return outcome::restart_game;
    if (!dark_trangular(r, p.field[2])) return outcome::restart_game;
    if (!flame_pentakiller(r, p.field[3], p.pentakiller_first)) return outcome::restart_game;
    if (!gray_starhand(r, p.field[4])) return outcome::restart_game;
    if (p.field[4].spare == "1") return outcome::go_on;
    return motherstar(r, p.duels, p.phases) == 0 ? outcome::end_game : outcome::go_on;
}

// The driver's own steps.


// A game's first line, the prologue, the reseed and the start prompt answered with typed.
inline void game_start(run& r, std::string_view typed)
{
    r.paused("PLEASE PRESS ENTER KEY....\n");
    for (const std::string_view line : prologue_lines) r.paused(line);
    r.rng = scripted::known_rand(r.clock);
    r.show("계속하시겠습니까..?!");
    r.show("예...1 아니요...0");
    r.type(typed);
    r.dap.reset(); // a new game's first path starts with no answer
}

inline void corridor(run& r)
{
    const std::int32_t dots = r.roll(50);
    for (std::int32_t i = 0; i < 10 * dots; ++i) r.show("...");
    r.paused({"무언가 기운이 심상치 않다.\n", "막다른 길인 것 같다.\n", "...\n...\n...\n..."});
}

} // namespace numeriad::expected
