// Whole games of the real binary: each route played to its end as a player would, answering every
// problem right, and a long run of restarts in constant memory.
#include "tests/e2e.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace numeriad::e2e {
namespace {

// How a player walks one route: the answers to the choice prompts.
struct route {
    std::string start;  // the start prompt: 1 plays the first path, -1 skips it
    std::string spare;  // every spare prompt of the first path and of the MOTHERSTAR revenge
    std::string temple; // 1 for mercy, 2 for attack, at every temple turn
};

// The routes and the questions along them, as tests/routes.txt gives them; the page's tests read it too.
struct answers {
    std::map<std::string, route, std::less<>> routes;
    std::vector<std::pair<std::string, std::string>> asks; // a question's line, and what is typed there
};

const answers& table()
{
    static const answers read = [] {
        answers a;
        std::ifstream in(NUMERIAD_ROUTES, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line.starts_with('#')) continue;
            std::vector<std::string> fields;
            for (std::size_t from = 0;;) {
                const std::size_t tab = line.find('\t', from);
                fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
                if (tab == std::string::npos) break;
                from = tab + 1;
            }
            if (fields[0] == "route" && fields.size() == 5) a.routes[fields[1]] = {fields[2], fields[3], fields[4]};
            else if (fields[0] == "ask" && fields.size() == 3) a.asks.emplace_back(fields[1], fields[2]);
            else ADD_FAILURE() << NUMERIAD_ROUTES << ": not a route or an ask: " << line;
        }
        return a;
    }();
    return read;
}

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
    for (const auto& [question, typed] : table().asks) {
        if (line != question) continue;
        if (typed == "start") return r.start;
        if (typed == "spare") return r.spare;
        if (typed == "temple") return r.temple;
        return typed;
    }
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

// True when every milestone appears, in this order.
::testing::AssertionResult in_order(std::string_view text, const std::vector<std::string_view>& milestones)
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

struct walk_case {
    const char* name;
    const char* route;
    bool terminal;
    std::vector<std::string_view> milestones; // in this order
    std::vector<std::pair<std::string_view, std::size_t>> counts;
};

const walk_case walks[] = {
    // Every monster spared: the first path, the corridor, and the mercy finale.
    {"the first path over a pipe", "mercy", false,
     {"앗! 죽음의 트랭귤러가 나타났다!", "죽음의 트랭귤러를 살려주었다!", "혼돈의 렉텡귤러를 살려주었다!", "나: 너는 어두운 검은색이구나!!",
      "암흑의 트랭귤러를 살려주었다!", "화염의 펜타킬러를 살려주었다!", "회색의 스타핸드를 살려주었다!", "무언가 기운이 심상치 않다.",
      "앗!!관대한 테크서클이 나타났다."},
     {{"PLEASE PRESS ENTER KEY....\n", 1}, {"MOTHERSTAR", 0}}},
    {"the mercy route over a terminal", "mercy", true,
     {"회색의 스타핸드를 살려주었다!", "앗!!관대한 테크서클이 나타났다.", "테크서클이 긴 여운을 남기며 사라졌다.", "end of numeriad\n",
      "유클리타고라스:나는 유클리타고라스다!!!", "유클리타고라스:잠깐..", fade_out, "End\n", "Of\n", "Numeriad\n"},
     {{"PLEASE PRESS ENTER KEY....\n", 1}, {"유클리타고라스:나는 유클리타고라스다!!!", 1}}},
    // -1 skips the first path; Ragniche's three time-loop turns, the standoff, the flight, the temple.
    {"the neutral route over a pipe", "neutral", false,
     {"예...1 아니요...0\n", "무언가 기운이 심상치 않다.", "앗! 기록의 라그니쳬가 나타났다!!", "1+1=?!?!?!", "자비...1 공격...2 도망...3",
      "들어 보시겠습니까? 예..1 아니오..2", "당신은 기록의 라그니쳬로부터 도망쳤다.", "END OF NUMERIAD\n",
      "유클리타고라스:나는 유클리타고라스다!!!", "유클리타고라스:잠깐..", fade_out},
     {{"timetimetimetimetimetimetimetimetimetimetimetime\n", 6}, {"드립을 치시겠습니까?", 0}, // no field encounter
      {"PLEASE PRESS ENTER KEY....\n", 1}}},
    // Every monster executed: the MOTHERSTAR revenge, Infinity Trangular, and the temple's kill ending.
    {"the kill route over a terminal", "kill", true,
     {"죽음의 트랭귤러를 없애버렸다!", "회색의 스타핸드를 없애버렸다!", "MOTHERSTAR -STARTS OF DREAM!!!!", "마더스타가 6개의 조각으로 쪼개졌다.",
      "무언가 기운이 심상치 않다.", "인피니티 트랭귤러다!!!!!", "트랭귤러가 재로 변해서 사라졌다.", "end of numeriad\n",
      "유클리타고라스:나는 유클리타고라스다!!!", fade_out, "Numeriad\n"},
     {{"PLEASE PRESS ENTER KEY....\n", 1}}},
};

// Names a walk where gtest shows a parameter.
void PrintTo(const walk_case& c, std::ostream* out) { *out << c.name; }

class EndToEndRoute : public ::testing::TestWithParam<walk_case> {};

TEST_P(EndToEndRoute, PlayedToItsEnd)
{
    const walk_case& c = GetParam();
    const auto found = table().routes.find(c.route);
    ASSERT_NE(found, table().routes.end()) << "no route " << c.route << " in " << NUMERIAD_ROUTES;
    game g = c.terminal ? launch_terminal() : launch_pipe();
    play(g, found->second);
    if (c.terminal) {
        EXPECT_TRUE(exited_cleanly(wait_end(g)));
        finish(g);
    } else {
        EXPECT_TRUE(exited_cleanly(finish(g)));
    }
    EXPECT_TRUE(in_order(g.out, c.milestones));
    for (const auto& [text, n] : c.counts) EXPECT_EQ(count(g.out, text), n) << text;
}

std::string walk_name(const ::testing::TestParamInfo<walk_case>& info)
{
    std::string name;
    for (const char ch : std::string_view(info.param.name)) name += ch == ' ' ? '_' : ch;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Routes, EndToEndRoute, ::testing::ValuesIn(walks), walk_name);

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
