// The fade-out that closes both endings: a thousand lines that reach the console in one write. Their texts
// are in tests/scenes/endings.txt.
#include "tests/scripted.hpp"

#include "temple/endings.hpp"

#include <string>

namespace numeriad {
namespace {

struct ending_case {
    const char* name;
    void (*run)();
    int pauses;
};

const ending_case endings[] = {
    {"zabiend", zabiend, 18},
    {"killend", killend, 13},
};

std::size_t count(const std::string& text, std::string_view part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(Endings, TheFadeOutScrollsAThousandLinesInOneWrite)
{
    for (const ending_case& c : endings) {
        scripted::begin(scripted::enters(c.pauses), "");
        ASSERT_TRUE(scripted::finishes(c.run)) << c.name;
        EXPECT_EQ(scripted::keys_left(), 0u) << c.name;
        const std::string& shown = scripted::transcript();
        // 1002 dots lines in a row, only the first two waiting for a key.
        const std::size_t first = shown.find("...\n[pause]...\n[pause]...\n");
        ASSERT_NE(first, std::string::npos) << c.name;
        const std::string after = shown.substr(first + 22);
        const std::size_t rule = after.find("------------------------------\n\nEnd\n\n[pause]");
        ASSERT_NE(rule, std::string::npos) << c.name;
        EXPECT_EQ(rule, 4000u) << c.name;
        EXPECT_EQ(count(after.substr(0, rule), "...\n"), 1000u) << c.name;
        // No key is needed between the second paused dots line and "End".
        EXPECT_EQ(after.find("[pause]"), rule + 37) << c.name;
        // Every screen between two waits reached the console as one write, the thousand lines included.
        EXPECT_EQ(scripted::writes(), static_cast<std::size_t>(c.pauses)) << c.name;
    }
}

} // namespace
} // namespace numeriad
