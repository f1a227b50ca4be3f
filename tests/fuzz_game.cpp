// Fuzzes the whole game over the scripted console: any keys, any lines, any clock. The game must never
// crash, hang or overflow, and must come back or end at the end of its input.
#include "driver/driver.hpp"
#include "tests/scripted.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace numeriad;
    // The first four bytes choose the clock; the rest is keys, a zero byte, then the line input.
    std::uint32_t clock = 0;
    if (size >= 4) {
        std::memcpy(&clock, data, 4);
        data += 4;
        size -= 4;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view keys = input.substr(0, split);
    const std::string_view lines = split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
    scripted::begin(keys, lines, clock);
    scripted::finishes(play);
    return 0;
}
