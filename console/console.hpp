// The console kit: the exchanges every scene is written in (show, print, pause, ask, roll, reseed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace numeriad {

// A variable read by ask that is not preset. It holds no value until an ask stores a number in it, and
// no value equals no number: a problem judged against an empty answer is lost.
using answer = std::optional<std::int32_t>;

// Writes the text and one line break.
void show(std::string_view text);

// Writes the format with each "%d" replaced by the next value in signed decimal; adds no line break.
void print_values(std::string_view format, const std::int32_t* values, std::size_t count);
template <class... Values>
void print(std::string_view format, Values... values)
{
    const std::int32_t list[sizeof...(Values) + 1] = {static_cast<std::int32_t>(values)..., 0};
    print_values(format, list, sizeof...(Values));
}

// Waits for one key and echoes it when it is a character that shows. The key never comes from the ask buffer, so a
// line typed for an ask never satisfies a pause, and a key pressed here is never taken as an answer.
void pause();

// Reads one signed decimal number into x, skipping white space and line breaks first. An entry that is
// not a number, or one outside the signed 32-bit range, leaves x as it was and drops the rest of its line.
void ask(std::int32_t& x);
void ask(answer& x);

// The next generator output (0..32767) modulo n.
std::int32_t roll(std::int32_t n);

// Seeds the generator with the clock's current second; two reseeds in one second repeat the rolls.
void reseed();

// Tells the host that a game begins here: the first line of its script comes next.
void begin_game();

// Writes out everything shown so far. The kit calls it before every read that will wait (every wait at a
// terminal); main calls it at exit.
void flush();

// Thrown by pause and ask when the input has ended (after the closing line break is written), and by
// any write when the output has closed. main catches it and ends the game with status 0.
struct console_closed {};

// Starts the platform layer and reads the input it describes. main calls it once before the game, and
// platform::stop() at exit.
void start_console();

// Puts the kit back as it is when the program starts: empty buffers, generator unseeded.
void reset_console();

// Signed 32-bit arithmetic that wraps like two's complement, without signed overflow.
constexpr std::int32_t add(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t sub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t mul(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// The monster figures; showing one shows each of its lines in order, with no pause between them.
enum class figure {
    motherstar,
    cracked_motherstar,
    starhand,
    trangular,
    rectangular,
    dark_trangular,
    pentakiller,
    techcircle_face,
    techcircle_attack_face,
    ragniche_face,
    startled_ragniche_face,
    euclitagoras_eyes,
    infinity_trangular,
    broken_infinity_trangular,
};

void show(figure f);

} // namespace numeriad
