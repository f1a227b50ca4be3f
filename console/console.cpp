// The console rules, written once above the platform layer: output buffering, the ask buffer and its
// number parsing, pause keys, the type-ahead rule, and the generator.
#include "console/console.hpp"

#include "console/editor.hpp"
#include "console/host.hpp"
#include "console/input.hpp"
#include "console/platform.hpp"
#include "console/utf8.hpp"

#include <charconv>
#include <cstring>

namespace numeriad {

namespace {

// The buffers the kit's state counts into. Each holds bytes only up to a length kept in the state, so a
// reset of the state empties them all without clearing a byte.

// The output: everything shown between two waits, written out as one. The largest screen of the game
// (the fade-out's thousand lines) fits many times over.
constexpr std::size_t output_capacity = 1 << 16;
char output[output_capacity];
// The ask buffer: one chunk of line input at a time, so a line of any length is never held whole.
char ask_buf[4096];
// The last line of text written that is not empty, with its line break when it has one: the question a
// line editor shows again when the game is resumed after a stop, and the column its answer starts at. A
// line longer than this keeps its end, where the answer is, from a character's first byte.
char question[1024];
// The key a pause waited for; it means nothing once the pause has echoed it.
char key_buf[16];

// Everything the kit remembers from one call to the next, in one place: a reset is a fresh one.
struct console_state {
    std::size_t shown = 0;         // bytes of output held
    std::size_t ask_pos = 0;       // the next byte of the ask buffer to read
    std::size_t ask_len = 0;       // the bytes the ask buffer holds
    std::size_t question_len = 0;  // the bytes of the question remembered
    // True while an ask's line has been taken in part: the next piece of it is no new question.
    bool line_begun = false;
    // Set by a pause, cleared when an ask next reads: keys a terminal holds from then on were pressed for
    // pauses, and are dropped before the ask's question is written out.
    bool paused_since_ask = false;
    // Set when an ask takes a line, cleared by the next pause: keys a terminal holds by then came while the
    // answer was being taken, and are dropped before the pause waits.
    bool answered_since_pause = false;
    std::uint32_t generator = 1;
};
console_state state;

// Copies n bytes in pieces of 16 (or 8, or 4) bytes, the last one ending where the bytes end (over part of
// the one before): inline, so a text of known length is a few moves, where a call of the C library's copy
// costs as much as the copy itself.
inline void copy(char* to, const char* from, std::size_t n)
{
    if (n >= 16) {
        for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

// The last line of the bytes that is not empty, with its line break when it has one; empty when there is
// none. A line longer than the question kept keeps its end, where the answer is, from a character's first
// byte.
std::string_view last_line(const char* bytes, std::size_t n)
{
    std::size_t end = n;
    while (end > 0 && bytes[end - 1] == '\n') --end;
    if (end == 0) return {};
    std::size_t start = end;
    while (start > 0 && bytes[start - 1] != '\n') --start;
    if (end < n) ++end;
    if (end - start > sizeof question) {
        start = end - sizeof question;
        while (start < end && utf8::continuation(static_cast<unsigned char>(bytes[start]))) ++start;
    }
    return {bytes + start, end - start};
}

void remember_question(const char* bytes, std::size_t n)
{
    const std::string_view line = last_line(bytes, n);
    if (line.empty()) return;
    state.question_len = line.size();
    std::memcpy(question, line.data(), line.size());
}

// The question an ask shows: the last line of text written or about to be, with its line break when it
// has one. Read where it lies: a piped game asks often, and its output is seldom written out.
std::string_view current_question(std::size_t held)
{
    const std::string_view line = last_line(output, held);
    return line.empty() ? std::string_view(question, state.question_len) : line;
}

// Tells the host a question is asked, before its line is read.
void tell_question()
{
    if (!state.line_begun) kit::tell(platform::event::kind::question, current_question(state.shown));
}

// Tells the host the line an ask took, as the game will read it.
void tell_answer()
{
    std::size_t n = state.ask_len;
    state.line_begun = n > 0 && ask_buf[n - 1] != '\n';
    while (n > 0 && (ask_buf[n - 1] == '\n' || ask_buf[n - 1] == '\r')) --n;
    kit::tell(platform::event::kind::answer, std::string_view(ask_buf, n));
}

// The part of emit that fills the buffer up and writes it out, kept apart so the common case stays small.
[[gnu::noinline]] void emit_overflowing(const char* bytes, std::size_t n)
{
    while (n > output_capacity - state.shown) {
        const std::size_t part = output_capacity - state.shown;
        std::memcpy(output + state.shown, bytes, part);
        state.shown += part;
        bytes += part;
        n -= part;
        flush();
    }
    std::memcpy(output + state.shown, bytes, n);
    state.shown += n;
}

inline void emit(const char* bytes, std::size_t n)
{
    if (n > output_capacity - state.shown) return emit_overflowing(bytes, n);
    copy(output + state.shown, bytes, n);
    state.shown += n;
}

void emit(std::string_view text) { emit(text.data(), text.size()); }

// show for a text and its line break that do not fit what is left of the output buffer.
[[gnu::noinline]] void show_overflowing(std::string_view text)
{
    emit(text);
    emit("\n");
}

[[noreturn]] void input_ended()
{
    emit("\n");
    flush();
    throw console_closed{};
}

// A pause's key when it is not buffered already: the output is written, then the pause waits for it.
[[gnu::noinline]] std::string_view wait_for_key()
{
    flush();
    std::size_t n = input::read_key(key_buf, sizeof key_buf, platform::wait::pause);
    // A pause shows nothing to draw again: a resume or a resize is no key.
    while (n == input::resumed || n == input::resized) n = input::read_key(key_buf, sizeof key_buf, platform::wait::pause);
    if (n == 0) input_ended();
    return {key_buf, n};
}

// A pause where the terminal edits and echoes lines itself: the whole line typed, through its break, so
// that no part of it answers the next pause; shown already, so shown no more.
[[gnu::noinline]] void wait_for_line()
{
    flush();
    char rest[256];
    for (;;) {
        const std::size_t n = input::read_line(rest, sizeof rest);
        if (n == 0) input_ended();
        if (rest[n - 1] == '\n') return;
    }
}

// Refills the ask buffer from the line input when it is empty: a line already buffered is taken at once,
// otherwise the output is written and the ask waits. False when the input has ended. Kept apart from
// peek, which reads a buffered byte inline.
[[gnu::noinline]] bool fill()
{
    if (state.ask_pos < state.ask_len) return true;
    if (state.paused_since_ask) {
        input::drop_typeahead();
        state.paused_since_ask = false;
    }
    state.ask_pos = 0;
    if (input::described().terminal) {
        flush();
        tell_question();
        state.ask_len = edit_line(ask_buf, sizeof ask_buf, std::string_view(question, state.question_len));
    } else {
        tell_question();
        state.ask_len = input::buffered_line(ask_buf, sizeof ask_buf);
        if (state.ask_len == 0) {
            flush();
            state.ask_len = input::read_line(ask_buf, sizeof ask_buf);
        }
    }
    if (state.ask_len == 0) return false;
    state.answered_since_pause = true;
    tell_answer();
    return true;
}

// The next byte of the ask buffer, or -1 at the end of the input.
inline int peek()
{
    return state.ask_pos < state.ask_len || fill() ? static_cast<unsigned char>(ask_buf[state.ask_pos]) : -1;
}

bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Drops the rest of the buffered line, through its line break.
void discard_line()
{
    while (peek() != -1) {
        const void* line_break = std::memchr(ask_buf + state.ask_pos, '\n', state.ask_len - state.ask_pos);
        if (line_break != nullptr) {
            state.ask_pos = static_cast<std::size_t>(static_cast<const char*>(line_break) - ask_buf) + 1;
            return;
        }
        state.ask_pos = state.ask_len;
    }
}

// Reads one number into x; false, leaving x as it was, when the entry is not a number (the entry is then
// dropped).
bool read_number(std::int32_t& x)
{
    int c = peek();
    while (is_space(c)) {
        ++state.ask_pos;
        c = peek();
    }
    if (c == -1) input_ended();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        ++state.ask_pos;
        c = peek();
    }
    if (c == -1) input_ended();
    if (!is_digit(c)) {
        discard_line();
        return false;
    }
    // Digits beyond the signed 32-bit range are still consumed, so the whole number is rejected at once.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t value = 0;
    while (is_digit(c)) {
        if (value <= limit) value = value * 10 + (c - '0');
        ++state.ask_pos;
        c = peek();
    }
    if (negative) value = -value;
    if (value < -limit || value >= limit) {
        discard_line();
        return false;
    }
    x = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

void flush()
{
    if (state.shown == 0) return;
    const std::size_t n = state.shown;
    state.shown = 0;
    remember_question(output, n);
    if (!platform::write(platform::text::output, output, n)) throw console_closed{};
}

void show(std::string_view text)
{
    const std::size_t n = text.size() + 1;
    if (n > output_capacity - state.shown) return show_overflowing(text);
    char* at = output + state.shown;
    copy(at, text.data(), text.size());
    at[text.size()] = '\n';
    state.shown += n;
}

void print_values(std::string_view format, const std::int32_t* values, std::size_t count)
{
    std::size_t used = 0;
    std::size_t written = 0; // how much of the format is out
    for (std::size_t at = 0; used < count && at + 1 < format.size();) {
        if (format[at] != '%' || format[at + 1] != 'd') {
            ++at;
            continue;
        }
        emit(format.data() + written, at - written);
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, values[used++]).ptr;
        emit(digits, static_cast<std::size_t>(end - digits));
        at += 2;
        written = at;
    }
    emit(format.substr(written));
}

void pause()
{
    state.paused_since_ask = true;
    if (state.answered_since_pause) {
        input::drop_held_keys();
        state.answered_since_pause = false;
    }
    kit::tell(platform::event::kind::pause);
    if (input::described().echoes_lines) return wait_for_line();
    std::string_view key = input::buffered_key();
    if (key.empty()) key = wait_for_key();
    if (utf8::shows(key.data(), key.size())) emit(key);
}

void ask(std::int32_t& x)
{
    read_number(x);
}

void ask(answer& x)
{
    std::int32_t number = 0;
    if (read_number(number)) x = number;
}

std::int32_t roll(std::int32_t n)
{
    state.generator = state.generator * 214013u + 2531011u;
    const auto drawn = static_cast<std::int32_t>((state.generator >> 16) & 0x7FFFu);
    return drawn % n;
}

void reseed() { state.generator = static_cast<std::uint32_t>(platform::now_seconds()); }

void kit::tell(platform::event::kind what, std::string_view text, std::size_t length)
{
    platform::tell({what, text, state.shown, length});
}

void begin_game() { kit::tell(platform::event::kind::game); }

void start_console() { input::use(platform::start()); }

void reset_console()
{
    input::use(input::described());
    state = {};
}

} // namespace numeriad
