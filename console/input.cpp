// The console kit's input: one buffer of the bytes the platform hands over, whole keys, and lines.
#include "console/input.hpp"

#include "console/utf8.hpp"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <span>

namespace numeriad::input {
namespace {

using platform::got;
using platform::wait;

// Everything the reader keeps between calls; use() starts it afresh.
struct reader {
    platform::input source{};
    // One read takes what a pipe holds at most, so a long stream of input costs few reads. The bytes
    // pos..len are unread; none outside them is ever looked at, so a fresh start leaves them as they are.
    unsigned char buffer[1 << 16];
    std::size_t pos = 0;
    std::size_t len = 0;
    // A resume reported while the rest of a key was awaited: the next key read reports it.
    bool resume_due = false;
    bool resize_due = false; // a resize came while the rest of a key was awaited
    // At a terminal, the line break key last read (CR or LF; 0 after any other key): a line break is CR,
    // LF, CR LF, LF CR or CR NUL, so the byte that would make it one of two is no key of its own.
    unsigned char last_break = 0;

    void reset(const platform::input& described)
    {
        source = described;
        pos = 0;
        len = 0;
        resume_due = false;
        resize_due = false;
        last_break = 0;
    }
};

reader in;

bool completes_break(unsigned char byte)
{
    return (in.last_break == '\r' && (byte == '\n' || byte == 0)) || (in.last_break == '\n' && byte == '\r');
}

// How long the rest of a character or an escape sequence is awaited at a terminal: enough for a slow link.
constexpr int rest_ms = 100;

// Keys typed ahead of an ask at a terminal are read and dropped until none has come for quiet_ms, for
// typeahead_ms at most in all.
constexpr int quiet_ms = 40;
constexpr int typeahead_ms = 1000;

// Reads more input after what the buffer holds.
got more(wait what, int timeout_ms)
{
    if (in.pos == in.len) {
        in.pos = 0;
        in.len = 0;
    } else if (in.len == sizeof in.buffer) {
        std::memmove(in.buffer, in.buffer + in.pos, in.len - in.pos);
        in.len -= in.pos;
        in.pos = 0;
    }
    // What has come is taken at once, at a terminal too: a paste of any size is read in few calls, and
    // dropping the keys typed ahead drops what is buffered here with the terminal's queue.
    const std::size_t room = sizeof in.buffer - in.len;
    got g = platform::read(in.buffer + in.len, room, timeout_ms, what);
    // A resume describes the input afresh: its keys may have been changed while the game was stopped.
    if (g.what == got::event::resumed) in.source = g.now;
    if (g.what != got::event::bytes) g.n = 0;
    if (g.n > room) g.n = room;
    in.len += g.n;
    return g;
}

// The next byte of a key begun, left in the buffer: -1 when none comes in time.
int next_byte()
{
    while (in.pos == in.len) {
        const got g = more(wait::rest, in.source.terminal ? rest_ms : platform::forever);
        if (g.what == got::event::resumed) in.resume_due = true;
        // A resize does not cut a key short: it is told once the key is read.
        if (g.what == got::event::resized) {
            in.resize_due = true;
            continue;
        }
        if (g.what != got::event::bytes || g.n == 0) return -1;
    }
    return in.buffer[in.pos];
}

// What one key is: a state machine over its bytes, as a terminal emulator parses escape sequences (the
// DEC parser's states, for the bytes a terminal sends rather than those it is sent). Each state has its
// rules, tried in order, the last taking every byte; a key ends on its final byte, BEL or ST, when a byte
// comes that cannot continue it (that byte begins the next key), or when no byte comes in time. A key of
// another shape is a state and its rules here, and nowhere else.
enum class state : unsigned char {
    ground,              // a key begins at a terminal
    stream,              // a key begins on a stream, which sends characters and no escape sequences
    escape,              // after ESC
    csi_entry,           // after ESC [ or an 8-bit CSI
    csi_param,           // in a CSI's parameters
    csi_intermediate,    // in a CSI's or an SS3's intermediate bytes
    ss3,                 // after ESC O or an 8-bit SS3, and in its parameters
    mouse_button,        // after CSI M: an X10 mouse report's three bytes, each any byte
    mouse_column,
    mouse_row,
    string,              // in an OSC or a DCS, which ends at BEL or ST
    st_string,           // in an SOS, a PM or an APC, which ends at ST alone
    c1_string,           // in an OSC or a DCS begun by its 8-bit control: BEL, ST, or the 8-bit ST ends it
    c1_st_string,        // in an SOS, a PM or an APC begun by its 8-bit control: ST or the 8-bit ST
    string_escape,       // after an ESC in a string: ST, or the start of another sequence
    character,           // in a UTF-8 character, until as many continuation bytes as its lead says
};
constexpr state last_state = state::character;

enum class act : unsigned char {
    take,         // the byte is the key's; the key goes on in the next state
    param,        // a CSI's parameter byte: taken, and counted into the parameters the final byte is read with
    dispatch,     // a CSI's final byte, the key's last: with the parameters, it says whether the key is a report
    report,       // the byte is the last of a report the terminal sends on its own
    end,          // the byte is the key's last
    leave,        // the key is whole without it: the byte begins the next key
    again,        // the byte is read again by the next state's rules
    character,    // the byte leads a character: the key ends with it, or with its continuation bytes
    continuation, // the byte continues the character; the key ends with its last
};

struct rule {
    unsigned char first;
    unsigned char last;
    act what;
    state next = state::ground;
};

// At ground a byte 0x80..0xBF cannot begin a UTF-8 character, so there it is a C1 control: those that
// begin a sequence begin it as their ESC form does, any other (ST alone among them) is a key of one byte.
// Inside a character the same byte is a continuation (the character state's rules).
constexpr rule ground_rules[] = {
    {0x1B, 0x1B, act::take, state::escape},
    {0x9B, 0x9B, act::take, state::csi_entry},    // CSI
    {0x8F, 0x8F, act::take, state::ss3},          // SS3
    {0x90, 0x90, act::take, state::c1_string},    // DCS
    {0x9D, 0x9D, act::take, state::c1_string},    // OSC
    {0x98, 0x98, act::take, state::c1_st_string}, // SOS
    {0x9E, 0x9F, act::take, state::c1_st_string}, // PM, APC
    {0x80, 0xBF, act::end},
    {0x00, 0xFF, act::character, state::character},
};

constexpr rule stream_rules[] = {
    {0x00, 0xFF, act::character, state::character},
};

constexpr rule escape_rules[] = {
    {0x1B, 0x1B, act::leave}, // Esc, and then Esc again
    {'[', '[', act::take, state::csi_entry},
    {'O', 'O', act::take, state::ss3},
    {']', ']', act::take, state::string},    // OSC
    {'P', 'P', act::take, state::string},    // DCS, read as a string as its replies are
    {'X', 'X', act::take, state::st_string}, // SOS
    {'^', '^', act::take, state::st_string}, // PM
    {'_', '_', act::take, state::st_string}, // APC
    // Alt and one character: a letter, a Hangul syllable, Enter, Backspace, a space or a sign, a backslash
    // (Alt-\, the same bytes as an ST with no string before it). A terminal sends no sequence with an
    // intermediate byte after ESC, so Alt and a space waits for nothing more: a key typed after it is its own.
    {0x00, 0xFF, act::character, state::character},
};

// A CSI: parameter bytes (digits, ';', ':', and the private markers '<', '=', '>' and '?'), intermediate
// bytes, the final byte. A control, DEL, ESC or a byte above ASCII cuts a sequence off. CSI M with no
// parameters is an X10 mouse report, whose three bytes follow the M.
constexpr rule csi_entry_rules[] = {
    {'M', 'M', act::take, state::mouse_button},
    {0x30, 0x3F, act::param, state::csi_param},
    {0x20, 0x2F, act::take, state::csi_intermediate},
    {0x40, 0x7E, act::dispatch},
    {0x00, 0xFF, act::leave},
};

constexpr rule csi_param_rules[] = {
    {0x30, 0x3F, act::param, state::csi_param},
    {0x20, 0x2F, act::take, state::csi_intermediate},
    {0x40, 0x7E, act::dispatch},
    {0x00, 0xFF, act::leave},
};

// After ESC O, as after ESC [, but never a report: its final byte is a key's (some terminals put a
// modifier's parameter after ESC O as well; keypad Enter is ESC O M).
constexpr rule ss3_rules[] = {
    {0x30, 0x3F, act::take, state::ss3},
    {0x20, 0x2F, act::take, state::csi_intermediate},
    {0x40, 0x7E, act::end},
    {0x00, 0xFF, act::leave},
};

constexpr rule csi_intermediate_rules[] = {
    // A parameter byte after an intermediate makes no sequence a terminal means, swallowed all the same.
    {0x20, 0x3F, act::take, state::csi_intermediate},
    {0x40, 0x7E, act::end},
    {0x00, 0xFF, act::leave},
};

// An X10 mouse report's button, column and row are each one byte, 32 more than the value, and any byte
// at all where a value is past what a byte holds.
constexpr rule mouse_button_rules[] = {{0x00, 0xFF, act::take, state::mouse_column}};
constexpr rule mouse_column_rules[] = {{0x00, 0xFF, act::take, state::mouse_row}};
constexpr rule mouse_row_rules[] = {{0x00, 0xFF, act::report}};

constexpr rule string_rules[] = {
    {0x07, 0x07, act::end},
    {0x1B, 0x1B, act::take, state::string_escape},
    {0x00, 0xFF, act::take, state::string},
};

constexpr rule st_string_rules[] = {
    {0x1B, 0x1B, act::take, state::string_escape},
    {0x00, 0xFF, act::take, state::st_string},
};

// A terminal that begins a string with an 8-bit control ends it with the 8-bit ST; a string begun by ESC
// may hold UTF-8 text, whose continuation bytes include that ST's, so there it ends nothing.
constexpr rule c1_string_rules[] = {
    {0x07, 0x07, act::end},
    {0x9C, 0x9C, act::end},
    {0x1B, 0x1B, act::take, state::string_escape},
    {0x00, 0xFF, act::take, state::c1_string},
};

constexpr rule c1_st_string_rules[] = {
    {0x9C, 0x9C, act::end},
    {0x1B, 0x1B, act::take, state::string_escape},
    {0x00, 0xFF, act::take, state::c1_st_string},
};

constexpr rule string_escape_rules[] = {
    {'\\', '\\', act::end},
    // The string was cut off by another sequence, which the key goes on through.
    {0x00, 0xFF, act::again, state::escape},
};

constexpr rule character_rules[] = {
    {0x80, 0xBF, act::continuation, state::character},
    {0x00, 0xFF, act::leave},
};

constexpr std::span<const rule> rules_of(state s)
{
    switch (s) {
    case state::ground: return ground_rules;
    case state::stream: return stream_rules;
    case state::escape: return escape_rules;
    case state::csi_entry: return csi_entry_rules;
    case state::csi_param: return csi_param_rules;
    case state::csi_intermediate: return csi_intermediate_rules;
    case state::ss3: return ss3_rules;
    case state::mouse_button: return mouse_button_rules;
    case state::mouse_column: return mouse_column_rules;
    case state::mouse_row: return mouse_row_rules;
    case state::string: return string_rules;
    case state::st_string: return st_string_rules;
    case state::c1_string: return c1_string_rules;
    case state::c1_st_string: return c1_st_string_rules;
    case state::string_escape: return string_escape_rules;
    case state::character: return character_rules;
    }
    return {};
}

constexpr const rule& rule_for(state s, unsigned char byte)
{
    const std::span<const rule> rules = rules_of(s);
    for (const rule& r : rules)
        if (byte >= r.first && byte <= r.last) return r;
    return rules.back();
}

// Every state's last rule takes every byte, so every byte has a rule.
constexpr bool every_byte_has_a_rule()
{
    for (int s = 0; s <= static_cast<int>(last_state); ++s) {
        const std::span<const rule> rules = rules_of(static_cast<state>(s));
        if (rules.empty() || rules.back().first != 0x00 || rules.back().last != 0xFF) return false;
    }
    return true;
}
static_assert(every_byte_has_a_rule());

// A CSI's parameters as its final byte finds them: the private marker before them, how many there are,
// and the first two values (each held at a bound past any a report uses).
struct parameters {
    unsigned char marker = 0;   // '<', '=', '>' or '?' before the first; 0 for none, odd for a shape none is
    unsigned char count = 0;    // held at 255
    std::uint32_t value[2] = {};

    static constexpr unsigned char odd = 0xFF;
    static constexpr std::uint32_t bound = 100000;

    void add(unsigned char byte, bool first)
    {
        if (byte >= '0' && byte <= '9') {
            if (count == 0) count = 1;
            if (count <= 2) {
                std::uint32_t& v = value[count - 1];
                v = v * 10 + (byte - '0');
                if (v > bound) v = bound;
            }
        } else if (byte == ';') {
            if (count == 0) count = 1;
            if (count < 255) ++count;
        } else if (byte >= '<' && first) {
            marker = byte;
        } else {
            // A sub-parameter (':'), or a marker after the first byte: no report has it.
            marker = odd;
        }
    }
};

// The CSIs a terminal sends on its own rather than for a key pressed: what the marker, the final byte
// and the parameters must be. The first row a CSI fits says what it is; one that fits none is a key.
struct csi_shape {
    unsigned char marker;
    unsigned char final;
    unsigned char fewest, most; // parameters
    std::uint32_t first_low, first_high;
    std::uint32_t second_low, second_high;
    bool report;
};

constexpr std::uint32_t any = parameters::bound;

constexpr csi_shape csi_shapes[] = {
    {0, 'I', 0, 0, 0, any, 0, any, true},         // focus in
    {0, 'O', 0, 0, 0, any, 0, any, true},         // focus out
    {'<', 'M', 3, 3, 0, any, 0, any, true},       // an SGR mouse report: button; column; row, pressed
    {'<', 'm', 3, 3, 0, any, 0, any, true},       // and released
    {0, 'M', 3, 3, 0, any, 0, any, true},         // an urxvt mouse report
    {0, '~', 1, 1, 200, 201, 0, any, true},       // the start and the end of a bracketed paste
    // F3 with Shift, Alt or Ctrl is CSI 1 ; modifier R, the bytes of a cursor position report at row 1:
    // a function key stays a key.
    {0, 'R', 2, 2, 1, 1, 2, 16, false},
    {0, 'R', 2, 2, 0, any, 0, any, true},         // a cursor position report: row; column
    {'?', 'R', 2, 3, 0, any, 0, any, true},       // and DEC's, with the page
    {'?', 'c', 0, 255, 0, any, 0, any, true},     // the primary device attributes
    {'>', 'c', 0, 255, 0, any, 0, any, true},     // the secondary device attributes
};

constexpr bool is_report(const parameters& p, unsigned char final)
{
    for (const csi_shape& shape : csi_shapes) {
        if (shape.marker != p.marker || shape.final != final || p.count < shape.fewest || p.count > shape.most)
            continue;
        if (p.value[0] < shape.first_low || p.value[0] > shape.first_high) continue;
        if (p.value[1] < shape.second_low || p.value[1] > shape.second_high) continue;
        return shape.report;
    }
    return false;
}

// The bytes of one key; those beyond the capacity are taken and dropped.
struct key_bytes {
    char* buf;
    std::size_t capacity;
    std::size_t n = 0;
    bool report = false; // a report the terminal sent on its own, read whole
    void take()
    {
        if (n < capacity) buf[n++] = static_cast<char>(in.buffer[in.pos]);
        ++in.pos;
    }
};

// Reads one key from the byte at pos, which is there, through the machine from its first state.
void read_whole(key_bytes& key, state s)
{
    std::size_t wanted = 0; // the continuation bytes the character begun still needs
    parameters params;
    int byte = in.buffer[in.pos];
    for (;;) {
        const auto b = static_cast<unsigned char>(byte);
        const rule& r = rule_for(s, b);
        const bool first_param = s == state::csi_entry;
        s = r.next;
        switch (r.what) {
        case act::take: key.take(); break;
        case act::param:
            params.add(b, first_param);
            key.take();
            break;
        case act::dispatch:
            key.report = is_report(params, b);
            key.take();
            return;
        case act::report:
            key.report = true;
            key.take();
            return;
        case act::end: key.take(); return;
        case act::leave: return;
        case act::again: continue;
        case act::character:
            wanted = utf8::length(b) - 1;
            key.take();
            if (wanted == 0) return;
            break;
        case act::continuation:
            key.take();
            if (--wanted == 0) return;
            break;
        }
        byte = next_byte();
        if (byte < 0) return;
    }
}

// buffered_key for a key that is not one ASCII byte, kept apart so the common case stays small.
[[gnu::noinline]] std::string_view buffered_character()
{
    const std::size_t have = in.len - in.pos;
    const unsigned char* at = in.buffer + in.pos;
    const std::size_t want = utf8::length(at[0]);
    // Whole once its last byte is here, or a byte that cannot continue it follows.
    std::size_t n = 1;
    while (n < want) {
        if (n == have) return {};
        if (!utf8::continuation(at[n])) break;
        ++n;
    }
    in.pos += n;
    return {reinterpret_cast<const char*>(at), n};
}

} // namespace

void use(const platform::input& described) { in.reset(described); }

const platform::input& described() { return in.source; }

std::size_t read_key(char* buf, std::size_t capacity, wait what)
{
    // A report read whole is dropped, and the key after it is read for the same wait.
    for (;;) {
        if (in.resume_due) {
            in.resume_due = false;
            return resumed;
        }
        if (in.resize_due) {
            in.resize_due = false;
            return resized;
        }
        // At a terminal a pause's wait and an ask's first key are told even when the key is already here;
        // the next keys of an answer begun, and on a stream a buffered byte, are no wait.
        bool told = what == wait::typing || !in.source.terminal;
        for (;;) {
            while (!told || in.pos == in.len) {
                told = true;
                const got g = more(what, in.pos < in.len ? 0 : platform::forever);
                if (g.what == got::event::resumed) return resumed;
                if (g.what == got::event::resized) return resized;
                if (in.pos < in.len) break;
                if (g.what == got::event::end) return 0;
            }
            if (!in.source.terminal) break;
            const unsigned char first = in.buffer[in.pos];
            const bool partner = completes_break(first);
            in.last_break = first == '\r' || first == '\n' ? first : 0;
            if (!partner) break;
            in.last_break = 0;
            ++in.pos;
        }
        key_bytes key{buf, capacity};
        read_whole(key, in.source.terminal ? state::ground : state::stream);
        if (!key.report) return key.n;
    }
}

std::string_view buffered_key()
{
    if (in.source.terminal || in.pos == in.len) return {};
    if (in.buffer[in.pos] < 0x80) return {reinterpret_cast<const char*>(in.buffer + in.pos++), 1};
    return buffered_character();
}

std::size_t buffered_line(char* buf, std::size_t capacity)
{
    if (in.source.terminal) return 0;
    const std::size_t have = in.len - in.pos;
    const unsigned char* at = in.buffer + in.pos;
    std::size_t take = have < capacity ? have : capacity;
    const void* line_break = std::memchr(at, '\n', take);
    if (line_break != nullptr)
        take = static_cast<std::size_t>(static_cast<const unsigned char*>(line_break) - at) + 1;
    else if (have < capacity)
        return 0;
    std::memcpy(buf, at, take);
    in.pos += take;
    return take;
}

std::size_t read_line(char* buf, std::size_t capacity)
{
    std::size_t n = 0;
    wait what = wait::ask;
    while (n < capacity) {
        if (in.pos == in.len) {
            const got g = more(what, platform::forever);
            what = wait::typing;
            if (g.what == got::event::end) break;
            continue;
        }
        const unsigned char* at = in.buffer + in.pos;
        std::size_t take = in.len - in.pos < capacity - n ? in.len - in.pos : capacity - n;
        const void* line_break = std::memchr(at, '\n', take);
        if (line_break != nullptr)
            take = static_cast<std::size_t>(static_cast<const unsigned char*>(line_break) - at) + 1;
        std::memcpy(buf + n, at, take);
        in.pos += take;
        n += take;
        if (line_break != nullptr) break;
    }
    return n;
}

void drop_typeahead()
{
    platform::drop_input();
    // A page keeps them all: those it holds and those already read into the buffer here.
    if (!in.source.terminal || in.source.keeps_typeahead) return;
    in.pos = 0;
    in.len = 0;
    // A paste goes on arriving after the queue is dropped: what comes is read and thrown away until the
    // input has been quiet a while, within a bound a stream that never ends cannot hold the game past.
    // The bytes read go where the buffer's unread bytes would, and are never counted into it.
    using clock = std::chrono::steady_clock;
    const clock::time_point until = clock::now() + std::chrono::milliseconds(typeahead_ms);
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - clock::now()).count();
        if (left <= 0) return;
        const int wait_ms = left < quiet_ms ? static_cast<int>(left) : quiet_ms;
        const got g = platform::read(in.buffer, sizeof in.buffer, wait_ms, wait::rest);
        // A stop and resume on the way is the line editor's to redraw; an end is the ask's to find.
        if (g.what == got::event::resumed) in.resume_due = true;
        if (g.what == got::event::end || (g.what == got::event::bytes && g.n == 0)) return;
    }
}

void drop_held_keys()
{
    // What has been read in came with the answer's line (a paste) and is kept; a line mode's pause takes
    // its whole line.
    if (in.source.terminal && !in.source.echoes_lines) platform::drop_input();
}

} // namespace numeriad::input
