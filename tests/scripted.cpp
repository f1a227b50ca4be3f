// The scripted platform layer and the helpers of the scene tests.
#include "tests/scripted.hpp"

#include "console/platform.hpp"
#include "console/utf8.hpp"

#include <algorithm>
#include <cstring>

namespace numeriad {
namespace {

std::string keys;
std::size_t key_pos = 0;
std::string lines;
std::size_t line_pos = 0;
std::int64_t clock_now = scripted::default_clock;
std::string marked;
std::string bare;
std::size_t write_count = 0;
bool terminal = false;
std::string echo_record;

// One key of the scripted terminal, as its key reader would take it.
std::size_t terminal_key_length(std::string_view rest)
{
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (lead != 0x1B || rest.size() < 2) return utf8::length(lead);
    if (rest[1] == 'O') return 3;
    if (rest[1] != '[') return 2;
    std::size_t n = 2;
    while (n < rest.size() && !(rest[n] >= 0x40 && rest[n] <= 0x7E)) ++n;
    return n + 1;
}

} // namespace

namespace platform {

void start() {}

bool write_out(const char* bytes, std::size_t n)
{
    marked.append(bytes, n);
    bare.append(bytes, n);
    ++write_count;
    return true;
}

std::size_t read_key(char* buf, std::size_t capacity)
{
    if (key_pos == keys.size()) {
        marked += terminal ? "[end]" : "[pause end]";
        return 0;
    }
    if (terminal && std::string_view(keys).substr(key_pos).starts_with(scripted::stop_and_resume)) {
        key_pos += scripted::stop_and_resume.size();
        return resumed;
    }
    if (!terminal) marked += "[pause]";
    const std::size_t length = terminal ? terminal_key_length(std::string_view(keys).substr(key_pos))
                                        : utf8::length(static_cast<unsigned char>(keys[key_pos]));
    std::size_t n = std::min({length, capacity, keys.size() - key_pos});
    std::memcpy(buf, keys.data() + key_pos, n);
    key_pos += n;
    return n;
}

// Every scripted pause is a wait, marked in the transcript.
std::string_view buffered_key() { return {}; }

std::size_t read_line(char* buf, std::size_t capacity)
{
    if (line_pos == lines.size()) {
        marked += "[ask end]";
        return 0;
    }
    std::size_t end = lines.find('\n', line_pos);
    end = end == std::string::npos ? lines.size() : end + 1;
    const std::size_t n = std::min(end - line_pos, capacity);
    const std::string_view line(lines.data() + line_pos, n);
    marked += "[ask ";
    marked += line.substr(0, line.find('\n'));
    marked += "]";
    std::memcpy(buf, line.data(), n);
    line_pos += n;
    return n;
}

// Every scripted line is a wait, marked in the transcript.
std::size_t buffered_line(char*, std::size_t) { return 0; }

std::int64_t now_seconds() { return clock_now; }

void stop() {}

void echo(const char* bytes, std::size_t n)
{
    if (terminal)
        echo_record.append(bytes, n);
    else
        write_out(bytes, n);
}

bool edits_lines() { return terminal; }
unsigned char erase_key() { return 0x7F; }

void waiting(wait next)
{
    if (terminal) marked += next == wait::key ? "[pause]" : "[ask]";
}

bool locale_is_utf8() { return true; }

void drop_typeahead()
{
    if (terminal) marked += "[drop]";
}
bool input_waiting(wait, std::size_t) { return false; }

} // namespace platform

namespace scripted {

void begin(std::string_view k, std::string_view l, std::int64_t clock)
{
    reset_console();
    keys = k;
    key_pos = 0;
    lines = l;
    line_pos = 0;
    clock_now = clock;
    marked.clear();
    bare.clear();
    write_count = 0;
    terminal = false;
    echo_record.clear();
}

void begin_terminal(std::string_view k, std::int64_t clock)
{
    begin(k, "", clock);
    terminal = true;
}

const std::string& echoed() { return echo_record; }

void set_clock(std::int64_t seconds) { clock_now = seconds; }
const std::string& transcript() { return marked; }
const std::string& output() { return bare; }
std::size_t writes() { return write_count; }
std::size_t keys_left() { return keys.size() - key_pos; }
std::size_t lines_left() { return lines.size() - line_pos; }
std::string enters(int n) { return std::string(static_cast<std::size_t>(n), '\n'); }

} // namespace scripted
} // namespace numeriad
