// Runs every scene case in tests/scenes/ over the scripted console, one test per case. A case file reads:
//
//   # a comment, anywhere before a case's "---"
//   === the case's name
//   scene: firstpath            the scene played (the table below)
//   clock: 1700000000           the scripted clock at the start
//   before: reseed, roll 10, clock 1700000007   steps run before the scene, in order (optional)
//   result: go_on, zabi 5, kill 0               what the scene returned, or "the input ran out"
//   unread lines: 2 1           lines given after those the transcript reads, which stay unread (optional)
//   ---
//   the exact transcript, wait marks included, up to the next "===" line
//
// Cases are apart by an empty line. The transcript's last line has no newline of its own: one that ends
// with a newline ends with an empty line. "@@ N × TEXT" stands for N lines of TEXT; "@@ N" and "@@ end" on
// lines of their own for N copies of the text between them, where the newline before either line only
// ends the line. Keys and lines are the transcript's own: Enter at every "[pause]", X at every "[ask X]".
#include "tests/scripted.hpp"

#include "common/outcome.hpp"
#include "driver/driver.hpp"
#include "finales/finales.hpp"
#include "finales/timeloop.hpp"
#include "journey/journey.hpp"
#include "temple/endings.hpp"
#include "temple/temple.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace numeriad::scene_cases {
namespace {

// One case as its file gives it. The keys and lines played are the transcript's own: Enter at every
// "[pause]", the line X at every "[ask X]", then the unread lines, which the scene must leave alone.
struct scene_case {
    std::string file;
    int line = 0;            // where its "===" line is
    int transcript_line = 0; // where its transcript starts
    std::string name;
    std::string scene;
    std::int64_t clock = 0;
    std::vector<std::string> before; // "reseed", "roll N", "clock N", run in order before the scene
    std::string result;              // what the scene returned, or "the input ran out"
    std::vector<std::string> unread_lines;
    std::string transcript;
};

struct played {
    std::string result;
    std::string transcript;
    std::size_t keys_left = 0;
    std::size_t lines_left = 0;
    std::string output;
    std::vector<scripted::told> events;
};

std::string said(outcome o)
{
    switch (o) {
    case outcome::go_on: return "go_on";
    case outcome::restart_game: return "restart_game";
    case outcome::temple_loop: return "temple_loop";
    case outcome::end_game: return "end_game";
    }
    return "?";
}

std::string shown_figure(figure f)
{
    show(f);
    return "done";
}

// The scenes a case can name, each played as the game calls it, with what it returns written out.
const std::map<std::string, std::function<std::string()>>& scenes()
{
    static const std::map<std::string, std::function<std::string()>> table = {
        {"play", [] { play(); return std::string("done"); }},
        {"firstpath", [] {
             std::int32_t zabi = 0, kill = 0;
             const outcome o = firstpath(zabi, kill);
             return said(o) + ", zabi " + std::to_string(zabi) + ", kill " + std::to_string(kill);
         }},
        {"motherstar", [] { return std::to_string(motherstar()); }},
        {"techcircle", [] { return said(techcircle()); }},
        {"ragniche", [] { return said(ragniche()); }},
        {"infinitytrangular", [] { return said(infinitytrangular()); }},
        // The finale, then the temple's first ask: what that ask read.
        {"infinitytrangular, then an ask", [] {
             const outcome o = infinitytrangular();
             answer next;
             ask(next);
             return said(o) + ", then " + (next ? std::to_string(*next) : std::string("no number"));
         }},
        {"tri", [] { return std::to_string(tri()); }},
        {"rec", [] { return std::to_string(rec()); }},
        {"pen", [] { return std::to_string(pen()); }},
        {"ug", [] { return std::to_string(ug()); }},
        {"ug twice", [] {
             const std::int32_t first = ug();
             return std::to_string(first) + ", " + std::to_string(ug());
         }},
        {"zabiend", [] { zabiend(); return std::string("done"); }},
        {"killend", [] { killend(); return std::string("done"); }},
        {"figure motherstar", [] { return shown_figure(figure::motherstar); }},
        {"figure cracked_motherstar", [] { return shown_figure(figure::cracked_motherstar); }},
        {"figure starhand", [] { return shown_figure(figure::starhand); }},
        {"figure trangular", [] { return shown_figure(figure::trangular); }},
        {"figure rectangular", [] { return shown_figure(figure::rectangular); }},
        {"figure dark_trangular", [] { return shown_figure(figure::dark_trangular); }},
        {"figure pentakiller", [] { return shown_figure(figure::pentakiller); }},
        {"figure techcircle_face", [] { return shown_figure(figure::techcircle_face); }},
        {"figure techcircle_attack_face", [] { return shown_figure(figure::techcircle_attack_face); }},
        {"figure ragniche_face", [] { return shown_figure(figure::ragniche_face); }},
        {"figure startled_ragniche_face", [] { return shown_figure(figure::startled_ragniche_face); }},
        {"figure euclitagoras_eyes", [] { return shown_figure(figure::euclitagoras_eyes); }},
        {"figure infinity_trangular", [] { return shown_figure(figure::infinity_trangular); }},
        {"figure broken_infinity_trangular", [] { return shown_figure(figure::broken_infinity_trangular); }},
    };
    return table;
}

std::vector<std::string> split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) {
        const std::size_t first = part.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        parts.push_back(part.substr(first, part.find_last_not_of(' ') - first + 1));
    }
    return parts;
}

[[noreturn]] void fail(const std::string& path, int line, const std::string& why)
{
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + why);
}

std::int64_t number(const std::string& text, const std::string& path, int line)
{
    std::size_t used = 0;
    std::int64_t n = 0;
    try {
        n = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) fail(path, line, "not a number: " + text);
    return n;
}

// "@@ N" or "@@ end": a line that opens or closes a repeated block.
bool block_line(const std::string& line)
{
    return line == "@@ end" || (line.starts_with("@@ ") && line.find(' ', 3) == std::string::npos);
}

// The transcript from its lines: blocks and "@@ N × TEXT" lines expanded, and every line ended but the
// last and those before a block line.
std::string transcript_of(const std::vector<std::string>& lines, std::size_t& at, std::size_t end,
                          const std::string& path, bool in_block)
{
    std::string text;
    const std::size_t opened = at;
    while (at < end) {
        const std::string& line = lines[at];
        const int here = static_cast<int>(at) + 1;
        if (line == "@@ end") {
            if (!in_block) fail(path, here, "\"@@ end\" without its \"@@ N\"");
            return text;
        }
        ++at;
        if (block_line(line)) {
            const std::int64_t times = number(line.substr(3), path, here);
            const std::string block = transcript_of(lines, at, end, path, true);
            ++at;
            for (std::int64_t i = 0; i < times; ++i) text += block;
            continue;
        }
        if (const std::size_t by = line.find(" × "); line.starts_with("@@ ") && by != std::string::npos) {
            const std::int64_t times = number(line.substr(3, by - 3), path, here);
            const std::string repeated = line.substr(by + 4);
            for (std::int64_t i = 0; i < times; ++i) text += (i == 0 ? "" : "\n") + repeated;
        } else {
            text += line;
        }
        if (at < end && !block_line(lines[at])) text += '\n';
    }
    if (in_block) fail(path, static_cast<int>(opened), "\"@@ N\" without its \"@@ end\"");
    return text;
}

// The cases of one file; throws std::runtime_error naming the file and line of what it cannot read.
std::vector<scene_case> load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::vector<scene_case> cases;
    std::size_t at = 0;
    while (at < lines.size() && !lines[at].starts_with("=== ")) {
        if (!lines[at].empty() && !lines[at].starts_with("#")) fail(path, static_cast<int>(at) + 1, "text before the first case");
        ++at;
    }
    while (at < lines.size()) {
        scene_case c;
        c.file = path;
        c.line = static_cast<int>(at) + 1;
        c.name = lines[at].substr(4);
        bool has_scene = false, has_clock = false, has_result = false;
        for (++at;; ++at) {
            if (at == lines.size()) fail(path, c.line, "no \"---\" before the transcript");
            const std::string& line = lines[at];
            const int here = static_cast<int>(at) + 1;
            if (line == "---") break;
            if (line.empty() || line.starts_with("#")) continue;
            const std::size_t colon = line.find(": ");
            if (colon == std::string::npos) fail(path, here, "not a \"field: value\" line");
            const std::string field = line.substr(0, colon);
            const std::string value = line.substr(colon + 2);
            if (field == "scene") {
                if (!scenes().contains(value)) fail(path, here, "no such scene: " + value);
                c.scene = value;
                has_scene = true;
            } else if (field == "clock") {
                c.clock = number(value, path, here);
                has_clock = true;
            } else if (field == "before") {
                c.before = split(value, ',');
                for (const std::string& step : c.before)
                    if (step != "reseed" && !(step.starts_with("roll ") && number(step.substr(5), path, here) > 0) &&
                        !(step.starts_with("clock ") && number(step.substr(6), path, here) >= 0))
                        fail(path, here, "no such step: " + step);
            } else if (field == "result") {
                c.result = value;
                has_result = true;
            } else if (field == "unread lines") {
                c.unread_lines = split(value, ' ');
            } else {
                fail(path, here, "no such field: " + field);
            }
        }
        if (!has_scene || !has_clock || !has_result) fail(path, c.line, "a case names its scene, clock and result");
        ++at;
        c.transcript_line = static_cast<int>(at) + 1;
        std::size_t end = at;
        while (end < lines.size() && !lines[end].starts_with("=== ")) ++end;
        const std::size_t next = end;
        if (end < lines.size()) {
            if (end == at || !lines[end - 1].empty()) fail(path, static_cast<int>(end) + 1, "no empty line before the case");
            --end;
        }
        c.transcript = transcript_of(lines, at, end, path, false);
        at = next;
        cases.push_back(std::move(c));
    }
    return cases;
}

// The keys and lines a transcript reads.
std::string keys_of(const std::string& transcript)
{
    std::string keys;
    for (std::size_t at = transcript.find("[pause]"); at != std::string::npos; at = transcript.find("[pause]", at + 1))
        keys += '\n';
    return keys;
}

std::string lines_of(const std::string& transcript)
{
    std::string lines;
    for (std::size_t at = transcript.find("[ask "); at != std::string::npos; at = transcript.find("[ask ", at + 1)) {
        const std::size_t end = transcript.find(']', at);
        const std::string typed = transcript.substr(at + 5, end - at - 5);
        if (typed != "end") lines += typed + "\n";
    }
    return lines;
}

// Plays a case's scene over the scripted console with the case's clock, steps, keys and lines.
played run_case(const scene_case& c)
{
    std::string lines = lines_of(c.transcript);
    for (const std::string& line : c.unread_lines) lines += line + "\n";
    scripted::begin(keys_of(c.transcript), lines, c.clock);
    played p;
    const bool finished = scripted::finishes([&] {
        for (const std::string& step : c.before) {
            if (step == "reseed") reseed();
            else if (step.starts_with("roll ")) roll(static_cast<std::int32_t>(std::stoll(step.substr(5))));
            else scripted::set_clock(std::stoll(step.substr(6)));
        }
        p.result = scenes().at(c.scene)();
    });
    if (!finished) p.result = "the input ran out";
    p.transcript = scripted::transcript();
    p.keys_left = scripted::keys_left();
    p.lines_left = scripted::lines_left();
    p.output = scripted::output();
    p.events = scripted::events();
    return p;
}

// Every figure's lines as it is drawn, by the name the kit tells it by.
const std::map<std::string, std::string>& figures_by_name()
{
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> named;
        for (int f = 0; f <= static_cast<int>(figure::broken_infinity_trangular); ++f) {
            scripted::begin("", "");
            scripted::finishes([f] { show(static_cast<figure>(f)); });
            named[scripted::events().at(0).text] = scripted::output();
        }
        return named;
    }();
    return table;
}

// The events a scene told, checked against its bytes: the output with "[pause]" where each pause was told
// and "[ask LINE]" where each answer was, is the transcript (whose marks the reads made, where the end of
// the input is marked too); each question is told where its answer is, or where the input ran out, and is
// the last line shown before it; each figure stands for exactly the lines of the figure of its name; each
// game begins at the script's first line.
::testing::AssertionResult events_agree(const played& p)
{
    using kind = platform::event::kind;
    std::string expected = p.transcript;
    for (const std::string end : {"[pause end]", "[ask end]"}) {
        for (std::size_t at; (at = expected.find(end)) != std::string::npos;)
            expected.replace(at, end.size(), end == "[pause end]" ? "[pause]" : "");
    }
    std::string marked;
    std::size_t written = 0;
    std::size_t question_at = std::string::npos;
    for (const scripted::told& e : p.events) {
        if (e.at < written || e.at > p.output.size()) return ::testing::AssertionFailure() << "an event out of order at " << e.at;
        marked += p.output.substr(written, e.at - written);
        written = e.at;
        const std::string before = p.output.substr(0, e.at);
        switch (e.what) {
        case kind::pause: marked += "[pause]"; break;
        case kind::answer:
            if (question_at != e.at) return ::testing::AssertionFailure() << "an answer with no question at " << e.at;
            question_at = std::string::npos;
            marked += "[ask " + e.text + "]";
            break;
        case kind::question: {
            std::string last = before;
            while (!last.empty() && last.back() == '\n') last.pop_back();
            last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
            if (!e.text.starts_with(last) || e.text.size() > last.size() + 1)
                return ::testing::AssertionFailure() << "question \"" << e.text << "\" after \"" << last << "\"";
            question_at = e.at;
            break;
        }
        case kind::figure: {
            const auto f = figures_by_name().find(e.text);
            if (f == figures_by_name().end() || p.output.compare(e.at, e.length, f->second) != 0 ||
                e.length != f->second.size())
                return ::testing::AssertionFailure() << "figure \"" << e.text << "\" at " << e.at << " is not its lines";
            break;
        }
        case kind::game:
            if (!p.output.substr(e.at).starts_with("PLEASE PRESS ENTER KEY....\n"))
                return ::testing::AssertionFailure() << "a game begun at " << e.at << " not at the script's first line";
            break;
        }
    }
    marked += p.output.substr(written);
    if (question_at != std::string::npos && question_at != p.output.size() - 1)
        return ::testing::AssertionFailure() << "a question never answered at " << question_at;
    return scripted::same_text(expected, marked);
}

class scene_test : public ::testing::Test {
public:
    explicit scene_test(scene_case c) : c_(std::move(c)) {}
    void TestBody() override
    {
        SCOPED_TRACE(c_.file + ":" + std::to_string(c_.line) + ": " + c_.name + " (its transcript's line 1 is line " +
                     std::to_string(c_.transcript_line) + ")");
        const played p = run_case(c_);
        EXPECT_TRUE(scripted::same_text(c_.transcript, p.transcript));
        EXPECT_EQ(p.result, c_.result);
        EXPECT_TRUE(events_agree(p));
        EXPECT_EQ(p.keys_left, 0u) << "keys left unread";
        std::size_t unread = 0;
        for (const std::string& line : c_.unread_lines) unread += line.size() + 1;
        EXPECT_EQ(p.lines_left, unread) << "line bytes left unread";
    }

private:
    scene_case c_;
};

class broken_file : public ::testing::Test {
public:
    explicit broken_file(std::string why) : why_(std::move(why)) {}
    void TestBody() override { FAIL() << why_; }

private:
    std::string why_;
};

// A test name from a case name: its letters and digits, the rest as underscores.
std::string test_name(const std::string& name)
{
    std::string out;
    for (const char ch : name) {
        const bool word = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (word) out += ch;
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out.empty() ? "case" : out;
}

[[maybe_unused]] const bool registered = [] {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(NUMERIAD_SCENE_CASES, error))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        ::testing::RegisterTest("scenes", "no_case_file", nullptr, nullptr, __FILE__, __LINE__,
                                [] { return new broken_file("no case file in " NUMERIAD_SCENE_CASES); });
    }
    for (const fs::path& file : files) {
        const std::string suite = "scene_" + file.stem().string();
        std::vector<scene_case> cases;
        try {
            cases = load(file.string());
        } catch (const std::exception& e) {
            const std::string why = e.what();
            ::testing::RegisterTest(suite.c_str(), "unreadable", nullptr, nullptr, __FILE__, __LINE__,
                                    [why]() -> ::testing::Test* { return new broken_file(why); });
            continue;
        }
        std::map<std::string, int> taken;
        for (scene_case& c : cases) {
            std::string name = test_name(c.name);
            if (const int n = taken[name]++; n > 0) name += "_" + std::to_string(n + 1);
            const std::string path = c.file;
            const int line = c.line;
            ::testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, path.c_str(), line,
                                    [c]() -> ::testing::Test* { return new scene_test(c); });
        }
    }
    return true;
}();

} // namespace
} // namespace numeriad::scene_cases
