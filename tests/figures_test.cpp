// The figure catalogue, line for line, trailing spaces and blank lines included.
#include "tests/scripted.hpp"

#include <string>

namespace numeriad {
namespace {

struct figure_case {
    figure f;
    const char* shown;
};

const figure_case figures[] = {
    {figure::motherstar, "       **    \n       **   \n       **   \n****************\n  ****@**@**** \n     **  **\n"
                         "    **    **\n   **      **\n\n"},
    {figure::cracked_motherstar, "       **    \n       **   \n       **   \n****************\n  ******-***** \n"
                                 "     **  **\n    **    **\n   **      **\n\n"},
    {figure::starhand, "   0\n   0\n00@0@00\n  0 0\n 0   0\n"},
    {figure::trangular, "   0\n  @0@\n0000000\n"},
    {figure::rectangular, "0000000\n00@0@00\n0000000\n"},
    {figure::dark_trangular, "    1\n  1@1@1\n111111111\n"},
    {figure::pentakiller, "   0\n  000\n00@0@00\n 00000\n  000\n"},
    {figure::techcircle_face, "       00\n      0  0\n     0.  .0\n     0 __ 0\n      0  0\n       00\n\n"},
    {figure::techcircle_attack_face, "       11\n      1  1\n     1.  .1\n     1 ~~ 1\n      1  1\n       11\n\n"},
    {figure::ragniche_face, "           0   0         \n             _           \n\n"},
    {figure::startled_ragniche_face, "           0   0         \n             ㅁ           \n\n"},
    {figure::euclitagoras_eyes, "       0          0 \n      000        000\n       0          0\n\n"},
    {figure::infinity_trangular, "        0\n       @0@\n      0+++0\n    000+++000\n   00000000000\n\n"},
    {figure::broken_infinity_trangular, "        0\n       @0@\n      0---0\n    000---000\n   00000000000\n\n"},
};

TEST(Figures, EveryFigureShowsItsExactLines)
{
    for (const figure_case& c : figures) {
        scripted::begin("", "");
        ASSERT_TRUE(scripted::finishes([&] { show(c.f); }));
        EXPECT_TRUE(scripted::same_text(c.shown, scripted::output())) << "figure " << static_cast<int>(c.f);
    }
}

TEST(Figures, LineWidthsKeepTheirTrailingSpaces)
{
    scripted::begin("", "");
    ASSERT_TRUE(scripted::finishes([] { show(figure::motherstar); }));
    const std::string& out = scripted::output();
    std::size_t widths[8] = {};
    std::size_t line = 0;
    for (char c : out) {
        if (c == '\n') {
            if (++line == 8) break;
        } else {
            ++widths[line];
        }
    }
    const std::size_t expected[8] = {13, 12, 12, 16, 15, 11, 12, 13};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(widths[i], expected[i]) << "line " << i + 1;
}

} // namespace
} // namespace numeriad
