// The scripted console: the platform layer the scene tests link in place of a real one. It plays
// scripted keys and lines, keeps a settable clock, and records a transcript of the output in which
// every wait is marked where it happens: "[pause]" for a key, "[ask LINE]" for a line read, and
// "[pause end]" or "[ask end]" where the script has run out.
#pragma once

#include "console/console.hpp"
#include "console/platform.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace numeriad::scripted {

constexpr std::int64_t default_clock = 1'700'000'000;

// Resets the console kit and loads a new script. keys: one key per UTF-8 character; lines: the line input,
// handed out one line per read. When either runs out, the next read of it is the end of input.
void begin(std::string_view keys, std::string_view lines, std::int64_t clock = default_clock);

// The scripted terminal: keys feed pauses and asks alike, and asks go through the console kit's line
// editor, echoing apart from the game's output. keys: the bytes typed, made into keys by the kit's key
// reader as a terminal's are, each typed when a key is waited for (a drop finds none typed ahead of it, and
// none still arriving after it); `stop_and_resume` stands for the game stopped with Ctrl-Z and resumed. Its
// erase, kill and word-erase keys are DEL, Ctrl-U and Ctrl-W. The transcript marks "[pause]" and "[ask]" where each wait begins,
// and "[drop]" where the kit drops the keys typed ahead.
void begin_terminal(std::string_view keys, std::int64_t clock = default_clock);
inline constexpr std::string_view stop_and_resume = "\xFF";

// begin_terminal at a terminal whose own erase, kill and word-erase keys are these (0: one it has switched
// off, as the platform reports it).
struct terminal_keys {
    unsigned char erase = 0x7F;
    unsigned char kill = 0x15;
    unsigned char word_erase = 0x17;
};
void begin_terminal(std::string_view keys, terminal_keys own, std::int64_t clock = default_clock);

// Input handed over exactly as the reads say, to the kit's own stream and key code: each string is what
// reads take (as much of it as each read asks for) until it is used up, an empty string is a read that finds
// nothing within the time it was given, and stop_and_resume a read that reports a resume. After the last,
// the input has ended. As a terminal (asks edited as on begin_terminal; dropping the keys typed ahead drops
// the rest of a string that reads have begun to take, and the kit then reads and drops what the next reads
// hand over, through the first empty one) or as a pipe. Nothing is marked but "[drop]".
void begin_reads(std::vector<std::string> reads, bool terminal, std::int64_t clock = default_clock);

// What the kit told its host, in order: the event, its text, and where it stands in output() (and how
// many bytes of it it stands for).
struct told {
    platform::event::kind what;
    std::string text;
    std::size_t at;
    std::size_t length;
    bool operator==(const told&) const = default;
};
const std::vector<told>& events();
void PrintTo(const told& e, std::ostream* os);

// What the line editor has echoed on the scripted terminal.
const std::string& echoed();

void set_clock(std::int64_t seconds);

// The scripted terminal's width in columns (0, not known, until set; reset by each begin).
void set_columns(std::size_t n);

// The output with the waits marked, and the bare output bytes.
const std::string& transcript();
const std::string& output();

// How many writes reached the platform, and how many keys and line bytes are still unread.
std::size_t writes();
std::size_t keys_left();
std::size_t lines_left();

// n presses of Enter.
std::string enters(int n);

// Runs a scene (or anything that plays); true when it came back, false when the input ran out.
template <class Fn>
bool finishes(Fn&& fn)
{
    try {
        fn();
        flush();
        return true;
    } catch (const console_closed&) {
        return false;
    }
}

// Compares two texts and, when they differ, names the first differing line of each.
::testing::AssertionResult same_text(std::string_view expected, std::string_view actual);

// The generator the game is known to use, for working out the operands a scene will draw.
struct known_rand {
    std::uint32_t state;
    explicit known_rand(std::int64_t seed) : state(static_cast<std::uint32_t>(seed)) {}
    std::int32_t roll(std::int32_t n)
    {
        state = state * 214013u + 2531011u;
        return static_cast<std::int32_t>((state >> 16) & 0x7FFF) % n;
    }
};

} // namespace numeriad::scripted
