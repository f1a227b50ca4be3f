// The scene tests' comparison of two texts, which names the first line where they differ. Apart from the
// scripted console, so that the benchmark and the fuzzer link without GoogleTest.
#include "tests/scripted.hpp"

#include <algorithm>
#include <string>

namespace numeriad::scripted {

::testing::AssertionResult same_text(std::string_view expected, std::string_view actual)
{
    if (expected == actual) return ::testing::AssertionSuccess();
    std::size_t line = 1;
    std::size_t start = 0;
    const std::size_t limit = std::min(expected.size(), actual.size());
    std::size_t i = 0;
    for (; i < limit && expected[i] == actual[i]; ++i) {
        if (expected[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    auto line_at = [start](std::string_view text) {
        const std::size_t end = text.find('\n', start);
        return std::string(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
    };
    return ::testing::AssertionFailure()
           << "texts differ at line " << line << " (byte " << i << ")\n  expected: \"" << line_at(expected)
           << "\"\n  actual:   \"" << line_at(actual) << "\"\n  expected size " << expected.size()
           << ", actual size " << actual.size();
}

} // namespace numeriad::scripted
