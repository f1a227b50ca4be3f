// What the kit tells its host beside the bytes: the answer as the game reads it, whatever editing made it,
// and one question and one answer for each line an ask reads.
#include "tests/scripted.hpp"

#include <string>
#include <vector>

namespace numeriad {
namespace {

using kind = platform::event::kind;

std::vector<scripted::told> told_of(kind what)
{
    std::vector<scripted::told> found;
    for (const scripted::told& e : scripted::events())
        if (e.what == what) found.push_back(e);
    return found;
}

struct typed_case {
    const char* keys;
    const char* told;   // the answer told
    numeriad::answer read; // what the ask read
};

// At the terminal the answer told is the line the editor gave the game, not the keys pressed.
const typed_case typed_cases[] = {
    {"12\x7f\x7f" "7\x15\xEF\xBC\x91\r", "1", 1},  // Backspace twice, Ctrl-U, a full-width 1
    {"12 34\x17" "5\r", "12 5", 12},                // Ctrl-W takes back "34"
    {"-\xEF\xBC\x98\r", "-8", -8},                  // a full-width digit after a sign
    {"4\xCC\x81" "2\r", "42", 42},                  // a combining mark is never taken
    {"\x1b[A7\x08" "9\r", "9", 9},                  // an arrow key is ignored, ^H erases
    {"\xE3\x80\x80" "3\r", " 3", 3},               // an ideographic space is a space
};

TEST(Events, TheAnswerToldIsTheLineTheGameReads)
{
    for (const typed_case& c : typed_cases) {
        scripted::begin_terminal(c.keys);
        answer x;
        scripted::finishes([&] {
            show("2 + 3 = ?");
            ask(x);
        });
        const auto questions = told_of(kind::question);
        const auto answers = told_of(kind::answer);
        ASSERT_EQ(questions.size(), 1u) << c.keys;
        EXPECT_EQ(questions[0].text, "2 + 3 = ?\n") << c.keys;
        ASSERT_EQ(answers.size(), 1u) << c.keys;
        EXPECT_EQ(answers[0].text, c.told) << c.keys;
        EXPECT_EQ(x, c.read) << c.keys;
    }
}

TEST(Events, OneLineForTwoAsksIsOneQuestionAndOneAnswer)
{
    scripted::begin("", "12 34\n5\n");
    answer a, b, c;
    ASSERT_TRUE(scripted::finishes([&] {
        show("first");
        ask(a);
        show("second");
        ask(b);
        show("third");
        ask(c);
    }));
    const std::vector<scripted::told> expected = {
        {kind::question, "first\n", 6, 0},
        {kind::answer, "12 34", 6, 0},
        {kind::question, "third\n", 19, 0},
        {kind::answer, "5", 19, 0},
    };
    EXPECT_EQ(scripted::events(), expected);
}

TEST(Events, APauseAndAFigureStandWhereTheirBytesAre)
{
    scripted::begin("\n", "");
    ASSERT_TRUE(scripted::finishes([] {
        show("앗!");
        show(figure::trangular);
        pause();
        begin_game();
    }));
    const std::vector<scripted::told> expected = {
        {kind::figure, "트랭귤러", 5, 19},
        {kind::pause, "", 24, 0},
        {kind::game, "", 24, 0},
    };
    EXPECT_EQ(scripted::events(), expected);
    EXPECT_EQ(scripted::output().substr(5, 19), "   0\n  @0@\n0000000\n");
}

} // namespace
} // namespace numeriad
