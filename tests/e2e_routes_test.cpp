// Whole games of the real binary: each route played to its end as a player would, answering every
// problem right, and a long run of restarts in constant memory.
#include "tests/e2e.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <sys/wait.h>

namespace numeriad::e2e {
namespace {

// How a player walks one route: the answers to the choice prompts.
struct route {
    const char* start;         // the start prompt: 1 plays the first path, -1 skips it
    const char* spare;         // every spare prompt of the first path and of the MOTHERSTAR revenge
    const char* temple_choice; // 1 for mercy, 2 for attack, at every temple turn
};

// The value of a problem such as "12 + 34 * 5 = ?!?!", in the game's signed 32-bit arithmetic; empty
// when the line is no problem, or its numbers are too long for any answer.
std::optional<std::int32_t> solve(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || line.find("?!", equals) == std::string_view::npos) return std::nullopt;
    std::int64_t total = 0;
    std::int64_t term = 0;
    std::int64_t number = 0;
    int digits = 0;
    char op = '+';   // the operator before the current term
    char term_op = 0; // '*' while a product is being built
    const auto close_number = [&] {
        term = term_op == '*' ? static_cast<std::int32_t>(static_cast<std::uint32_t>(term) *
                                                          static_cast<std::uint32_t>(number))
                              : number;
    };
    for (const char c : line.substr(0, equals)) {
        if (c >= '0' && c <= '9') {
            if (++digits > 10) return std::nullopt;
            number = number * 10 + (c - '0');
        } else if (c == '+' || c == '-' || c == '*') {
            if (digits == 0) return std::nullopt;
            close_number();
            if (c == '*') {
                term_op = '*';
            } else {
                total = op == '+' ? total + term : total - term;
                op = c;
                term_op = 0;
            }
            number = 0;
            digits = 0;
        } else if (c != ' ') {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    close_number();
    total = op == '+' ? total + term : total - term;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(total)));
}

// What the player types at a screen whose last line is this one; empty at a pause.
std::optional<std::string> answer_for(std::string_view line, const route& r)
{
    struct prompt {
        std::string_view line;
        const char* typed;
    };
    const prompt prompts[] = {
        {"예...1 아니요...0", r.start},
        {"자비...1 처형...0", r.spare},
        {"대사를 말하고 싶다면 0과 1중 아무 키나 누르십시오.", "1"},
        {"대사를 말하고 싶다면 0, 1, 2중 아무 키나 누르십시오.", "1"},
        {"1...예  2... 아니오", "1"},
        {"자비...1 공격...0", "1"},
        {"1...자비 2....공격", r.temple_choice},
        {"자비..1 공격..2", r.temple_choice},
        {"1....자비 2....공격", "2"},
        {"공격....아무 키나 누르시오 ", "1"},
        {"공격...아무키나 누르시오.", "1"},
        {"공격...press any key.", "1"},
        {"자비...1 공격...2 도망...3", "3"},
        {"들어 보시겠습니까? 예..1 아니오..2", "2"},
        {"수락...1 거절...2", "2"},
    };
    for (const prompt& p : prompts)
        if (line == p.line) return std::string(p.typed);
    if (line.find('=') != std::string_view::npos && line.find("?!") != std::string_view::npos) {
        const std::optional<std::int32_t> value = solve(line);
        return value ? std::to_string(*value) : std::string("0");
    }
    return std::nullopt;
}

std::string_view last_line(std::string_view screen)
{
    while (!screen.empty() && screen.back() == '\n') screen.remove_suffix(1);
    const std::size_t at = screen.rfind('\n');
    return at == std::string_view::npos ? screen : screen.substr(at + 1);
}

// Plays the game to its end: a key at every pause, the route's answer at every ask. Key mode holds at
// asks too, so a pause is told by the script: where the screen shows no prompt. Over a terminal it also
// checks that an answer's line is echoed whole (at a pause its first key would have gone on).
void play(game& g, const route& r)
{
    std::size_t seen = 0;
    std::string sent;
    const bool terminal = g.terminal >= 0;
    for (int step = 0; step < 3000; ++step) {
        ASSERT_TRUE(settle(g)) << "the game neither waits nor ends:\n" << g.out.substr(seen);
        if (g.exited) return;
        std::string_view screen = std::string_view(g.out).substr(seen);
        seen = g.out.size();
        if (sent == "k") {
            ASSERT_TRUE(screen.starts_with('k')) << "a key at a pause is echoed:\n" << screen;
            screen.remove_prefix(1);
        } else if (terminal && !sent.empty()) {
            ASSERT_TRUE(screen.starts_with(sent + "\n")) << "the answer " << sent << " is not echoed whole:\n" << screen;
        }

        const std::optional<std::string> typed = answer_for(last_line(screen), r);
        sent = typed ? *typed : std::string("k");
        send(g, typed ? *typed + (terminal ? "\r" : "\n") : std::string("k"));
    }
    FAIL() << "the game went on for too long; it ends with:\n" << g.out.substr(g.out.size() > 3000 ? g.out.size() - 3000 : 0);
}

std::size_t count(std::string_view text, std::string_view part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// True when every milestone appears, in this order.
::testing::AssertionResult in_order(std::string_view text, std::initializer_list<std::string_view> milestones)
{
    std::size_t at = 0;
    for (const std::string_view m : milestones) {
        const std::size_t found = text.find(m, at);
        if (found == std::string_view::npos) return ::testing::AssertionFailure() << "missing, or out of order: " << m;
        at = found + m.size();
    }
    return ::testing::AssertionSuccess();
}

const std::string fade_out = [] {
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "...\n";
    return lines + "------------------------------\n";
}();

bool exited_cleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

TEST(EndToEndRoutes, TheFirstPathOverAPipe)
{
    // Every monster spared: the first path, the corridor, and the mercy finale.
    game g = launch_pipe();
    play(g, {"1", "1", "1"});
    EXPECT_TRUE(exited_cleanly(finish(g)));
    EXPECT_TRUE(in_order(g.out, {"앗! 죽음의 트랭귤러가 나타났다!", "죽음의 트랭귤러를 살려주었다!", "혼돈의 렉텡귤러를 살려주었다!",
                                 "나: 너는 어두운 검은색이구나!!", "암흑의 트랭귤러를 살려주었다!",
                                 "화염의 펜타킬러를 살려주었다!", "회색의 스타핸드를 살려주었다!",
                                 "무언가 기운이 심상치 않다.", "앗!!관대한 테크서클이 나타났다."}));
    EXPECT_EQ(count(g.out, "PLEASE PRESS ENTER KEY....\n"), 1u);
    EXPECT_EQ(count(g.out, "MOTHERSTAR"), 0u);
}

TEST(EndToEndRoutes, TheMercyRouteOverATerminal)
{
    game g = launch_terminal();
    play(g, {"1", "1", "1"});
    EXPECT_TRUE(exited_cleanly(wait_end(g)));
    finish(g);
    EXPECT_TRUE(in_order(g.out, {"회색의 스타핸드를 살려주었다!", "앗!!관대한 테크서클이 나타났다.", "테크서클이 긴 여운을 남기며 사라졌다.",
                                 "end of numeriad\n", "유클리타고라스:나는 유클리타고라스다!!!", "유클리타고라스:잠깐..",
                                 fade_out, "End\n", "Of\n", "Numeriad\n"}));
    EXPECT_EQ(count(g.out, "PLEASE PRESS ENTER KEY....\n"), 1u);
    EXPECT_EQ(count(g.out, "유클리타고라스:나는 유클리타고라스다!!!"), 1u);
}

TEST(EndToEndRoutes, TheNeutralRouteOverAPipe)
{
    // -1 skips the first path; Ragniche's three time-loop turns, the standoff, the flight, the temple.
    game g = launch_pipe();
    play(g, {"-1", "1", "1"});
    EXPECT_TRUE(exited_cleanly(finish(g)));
    EXPECT_TRUE(in_order(g.out, {"예...1 아니요...0\n", "무언가 기운이 심상치 않다.", "앗! 기록의 라그니쳬가 나타났다!!",
                                 "1+1=?!?!?!", "자비...1 공격...2 도망...3", "들어 보시겠습니까? 예..1 아니오..2",
                                 "당신은 기록의 라그니쳬로부터 도망쳤다.", "END OF NUMERIAD\n",
                                 "유클리타고라스:나는 유클리타고라스다!!!", "유클리타고라스:잠깐..", fade_out}));
    EXPECT_EQ(count(g.out, "timetimetimetimetimetimetimetimetimetimetimetime\n"), 6u);
    EXPECT_EQ(count(g.out, "드립을 치시겠습니까?"), 0u); // no field encounter
    EXPECT_EQ(count(g.out, "PLEASE PRESS ENTER KEY....\n"), 1u);
}

TEST(EndToEndRoutes, TheKillRouteOverATerminal)
{
    // Every monster executed: the MOTHERSTAR revenge, Infinity Trangular, and the temple's kill ending.
    game g = launch_terminal();
    play(g, {"1", "0", "2"});
    EXPECT_TRUE(exited_cleanly(wait_end(g)));
    finish(g);
    EXPECT_TRUE(in_order(g.out, {"죽음의 트랭귤러를 없애버렸다!", "회색의 스타핸드를 없애버렸다!", "MOTHERSTAR -STARTS OF DREAM!!!!",
                                 "마더스타가 6개의 조각으로 쪼개졌다.", "무언가 기운이 심상치 않다.", "인피니티 트랭귤러다!!!!!",
                                 "트랭귤러가 재로 변해서 사라졌다.", "end of numeriad\n", "유클리타고라스:나는 유클리타고라스다!!!",
                                 fade_out, "Numeriad\n"}));
    EXPECT_EQ(count(g.out, "PLEASE PRESS ENTER KEY....\n"), 1u);
}

// One game lost at the first fight: the prologue, 1 at the start prompt, the death Trangular's lines up
// to its sum, a wrong answer and the two defeat lines.
std::string lost_game() { return std::string(15, '\n') + "1\n" + std::string(7, '\n') + "-1\n" + "\n\n"; }

TEST(EndToEndRoutes, RestartsRunInConstantMemory)
{
    const auto restarts = [](int n) {
        std::string input;
        for (int i = 0; i < n; ++i) input += lost_game();
        return run_pipe(input + std::string(15, '\n') + "0\n");
    };
    const run few = restarts(10);
    const run many = restarts(20000);
    EXPECT_TRUE(exited_cleanly(few.status));
    EXPECT_TRUE(exited_cleanly(many.status)) << "status " << many.status;
    EXPECT_EQ(count(many.out, "PLEASE PRESS ENTER KEY....\n"), 20001u);
    EXPECT_EQ(count(many.out, "당신은 트랭귤러에게 당했다!\n"), 20000u);
    EXPECT_TRUE(many.out.ends_with(prologue_and_prompt()));
    // The sanitizers' own bookkeeping grows with the work done, so only a plain build measures memory.
    if (NUMERIAD_SANITIZED) GTEST_SKIP() << "memory is not measured in a sanitizer build";
    EXPECT_LT(many.max_rss_kib - few.max_rss_kib, 512) << few.max_rss_kib << " KiB, then " << many.max_rss_kib;
}

} // namespace
} // namespace numeriad::e2e
