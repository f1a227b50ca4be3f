// The scripted platform layer and the helpers of the scene tests.
#include "tests/scripted.hpp"

#include "console/platform.hpp"
#include "console/utf8.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace numeriad {
namespace {


std::string keys;
std::size_t key_pos = 0;
std::string lines;
std::size_t line_pos = 0;
std::vector<std::string> read_list;
std::size_t read_at = 0;
std::size_t read_done = 0; // how much of read_list[read_at] has been handed over
bool terminal = false;
scripted::terminal_keys own_keys; // the terminal's erase, kill and word-erase keys
bool pieces = false; // reads hand over read_list, not keys and lines
bool from_lines = false; // where the rest of a key begun on the stream comes from
bool just_resumed = false;
// Since the last drop, only reads for the rest of a key have come: the keys of a terminal's script are
// typed as they are waited for, so none has been typed ahead for them to find.
bool dropped = false;
std::size_t width = 0;
std::int64_t clock_now = scripted::default_clock;
std::string marked;
std::string bare;
std::size_t write_count = 0;
std::string echo_record;
// What the kit told, kept without an allocation of its own each (a benchmark plays thousands of games
// over this console): the texts one after another in told_texts, and events() spells them out when asked.
struct told_entry {
    platform::event::kind what;
    std::size_t text_at;
    std::size_t text_size;
    std::size_t at;
    std::size_t length;
};
std::vector<told_entry> told_log;
std::string told_texts;
std::vector<scripted::told> told_list;

// A line read hands over at most this much, as a line reader with a buffer of its size would.
constexpr std::size_t line_piece = 4096;

platform::got hand(const std::string& from, std::size_t& at, std::size_t n, unsigned char* buf)
{
    std::memcpy(buf, from.data() + at, n);
    at += n;
    return {platform::got::event::bytes, n};
}

platform::got end_of_input(const char* mark)
{
    marked += mark;
    return {platform::got::event::end, 0};
}

// The stream: a pause takes one character of the keys, an ask one line of the lines.
platform::got read_stream(unsigned char* buf, std::size_t capacity, platform::wait what)
{
    using platform::wait;
    if (what == wait::rest) {
        std::string& from = from_lines ? lines : keys;
        std::size_t& at = from_lines ? line_pos : key_pos;
        if (at == from.size()) return {platform::got::event::end, 0};
        return hand(from, at, 1, buf);
    }
    if (what == wait::pause) {
        from_lines = false;
        if (key_pos == keys.size()) return end_of_input("[pause end]");
        marked += "[pause]";
        const std::size_t length = utf8::length(static_cast<unsigned char>(keys[key_pos]));
        return hand(keys, key_pos, std::min({length, capacity, keys.size() - key_pos}), buf);
    }
    from_lines = true;
    if (line_pos == lines.size()) return what == wait::ask ? end_of_input("[ask end]") : platform::got{platform::got::event::end, 0};
    std::size_t end = lines.find('\n', line_pos);
    end = end == std::string::npos ? lines.size() : end + 1;
    const std::size_t n = std::min({end - line_pos, capacity, line_piece});
    if (what == wait::ask) {
        const std::string_view line(lines.data() + line_pos, n);
        marked += "[ask ";
        marked += line.substr(0, line.find('\n'));
        marked += "]";
    }
    return hand(lines, line_pos, n, buf);
}

// The terminal: the keys as typed; each wait is marked where it begins.
platform::got read_terminal(unsigned char* buf, std::size_t capacity, platform::wait what)
{
    using platform::wait;
    if (what == wait::pause && !just_resumed) marked += "[pause]";
    if (what == wait::ask) marked += "[ask]";
    just_resumed = false;
    if (what == wait::rest && dropped) return {};
    dropped = false;
    if (key_pos == keys.size()) return what == wait::rest ? platform::got{platform::got::event::end, 0} : end_of_input("[end]");
    if (std::string_view(keys).substr(key_pos).starts_with(scripted::stop_and_resume)) {
        key_pos += scripted::stop_and_resume.size();
        just_resumed = true;
        return {platform::got::event::resumed, 0, {true, own_keys.erase, own_keys.kill, own_keys.word_erase}};
    }
    // Typed a byte at a time, as the game waits for each: the keys of a pause are never already there
    // when the ask after it drops the keys typed ahead.
    std::size_t n = keys.find(scripted::stop_and_resume, key_pos);
    n = (n == std::string::npos ? keys.size() : n) - key_pos;
    return hand(keys, key_pos, std::min({n, capacity, std::size_t{1}}), buf);
}

// Reads exactly as given: each piece of the list is what reads hand over until it is used up, an empty
// piece a read that finds nothing in the time allowed, stop_and_resume a read that reports a resume.
platform::got read_pieces(unsigned char* buf, std::size_t capacity)
{
    if (read_at == read_list.size()) return {platform::got::event::end, 0};
    const std::string& piece = read_list[read_at];
    if (piece == scripted::stop_and_resume) {
        ++read_at;
        return {platform::got::event::resumed, 0};
    }
    const std::size_t n = std::min(capacity, piece.size() - read_done);
    const platform::got g = hand(piece, read_done, n, buf);
    if (read_done == piece.size()) {
        ++read_at;
        read_done = 0;
    }
    return g;
}

} // namespace

namespace platform {

input start()
{
    if (terminal) return {true, own_keys.erase, own_keys.kill, own_keys.word_erase};
    return {};
}

void stop() {}

void tell(const event& what)
{
    told_log.push_back({what.what, told_texts.size(), what.text.size(), bare.size() + what.pending, what.length});
    told_texts += what.text;
}

bool write(text kind, const char* bytes, std::size_t n)
{
    if (kind == text::echo && terminal) {
        echo_record.append(bytes, n);
        return true;
    }
    marked.append(bytes, n);
    bare.append(bytes, n);
    ++write_count;
    return true;
}

got read(unsigned char* buf, std::size_t capacity, int, wait what)
{
    if (pieces) return read_pieces(buf, capacity);
    return terminal ? read_terminal(buf, capacity, what) : read_stream(buf, capacity, what);
}

std::size_t columns() { return terminal ? width : 0; }

// A piece that reads have begun to take has been typed: the rest of it is the terminal's queue.
void drop_input()
{
    if (terminal) marked += "[drop]";
    dropped = terminal;
    if (terminal && pieces && read_done > 0) {
        ++read_at;
        read_done = 0;
    }
}

std::int64_t now_seconds() { return clock_now; }

bool locale_is_utf8() { return true; }

} // namespace platform

namespace {

void load(bool as_terminal, std::string_view k, std::string_view l, std::int64_t clock,
          scripted::terminal_keys own = {})
{
    own_keys = own;
    keys = k;
    key_pos = 0;
    lines = l;
    line_pos = 0;
    read_list.clear();
    read_at = 0;
    read_done = 0;
    terminal = as_terminal;
    pieces = false;
    from_lines = false;
    just_resumed = false;
    dropped = false;
    width = 0;
    clock_now = clock;
    marked.clear();
    bare.clear();
    write_count = 0;
    echo_record.clear();
    told_log.clear();
    told_texts.clear();
    start_console();
    reset_console();
}

} // namespace

namespace scripted {

void begin(std::string_view k, std::string_view l, std::int64_t clock) { load(false, k, l, clock); }

void begin_terminal(std::string_view k, std::int64_t clock) { load(true, k, "", clock); }

void begin_terminal(std::string_view k, terminal_keys own, std::int64_t clock) { load(true, k, "", clock, own); }

void begin_reads(std::vector<std::string> reads, bool as_terminal, std::int64_t clock)
{
    load(as_terminal, "", "", clock);
    read_list = std::move(reads);
    pieces = true;
}

const std::string& echoed() { return echo_record; }
const std::vector<told>& events()
{
    told_list.clear();
    for (const told_entry& e : told_log)
        told_list.push_back({e.what, told_texts.substr(e.text_at, e.text_size), e.at, e.length});
    return told_list;
}

void PrintTo(const told& e, std::ostream* os)
{
    constexpr const char* names[] = {"game", "figure", "question", "answer", "pause"};
    *os << names[static_cast<int>(e.what)] << " \"" << e.text << "\" at " << e.at << " for " << e.length;
}

void set_clock(std::int64_t seconds) { clock_now = seconds; }
void set_columns(std::size_t n) { width = n; }
const std::string& transcript() { return marked; }
const std::string& output() { return bare; }
std::size_t writes() { return write_count; }
std::size_t keys_left() { return keys.size() - key_pos; }
std::size_t lines_left() { return lines.size() - line_pos; }
std::string enters(int n) { return std::string(static_cast<std::size_t>(n), '\n'); }

} // namespace scripted
} // namespace numeriad
