// The MOTHERSTAR figure's line widths, trailing spaces included, counted apart from its text in
// tests/scenes/figures.txt, where an editor could strip them.
#include "tests/scripted.hpp"

#include <string>

namespace numeriad {
namespace {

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
