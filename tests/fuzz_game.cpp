// Fuzzes the whole game over the scripted console: any keys, any lines, any clock, over a stream or at a
// terminal. The game must never crash, hang or overflow, and must come back or end at the end of its input.
#include "driver/driver.hpp"
#include "tests/scripted.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace numeriad;
    // The first four bytes choose the clock, their top bit a terminal. At a terminal the rest is the bytes
    // typed (0xFF a stop and a resume), which the kit's key reader makes into keys and its editor into
    // answers; on a stream it is keys, a zero byte, then the line input.
    std::uint32_t head = 0;
    if (size >= 4) {
        std::memcpy(&head, data, 4);
        data += 4;
        size -= 4;
    }
    const std::uint32_t clock = head & 0x7FFF'FFFFu;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if ((head >> 31) != 0) {
        scripted::begin_terminal(input, clock);
    } else {
        const std::size_t split = input.find('\0');
        const std::string_view keys = input.substr(0, split);
        const std::string_view lines = split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
        scripted::begin(keys, lines, clock);
    }
    scripted::finishes(play);
    return 0;
}
