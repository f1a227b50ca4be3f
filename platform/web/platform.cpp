// The platform layer for a browser page: a terminal on the page, with Asyncify suspending the game at each read.
#include "console/platform.hpp"
#include "console/utf8.hpp"

#include <emscripten.h>

// The page hands the module a `host` (see web/game.js) that draws the terminal, keeps the transcript and
// queues the bytes typed; these calls are the whole of what the game and the page say to each other.

// Output bytes go to the terminal, and into the transcript when they are the game's own.
EM_JS(void, host_write, (const char* bytes, std::size_t n, bool game_output), {
    Module.host.write(HEAPU8.slice(bytes, bytes + n), game_output);
});

// Suspends the game until the page has bytes typed, or until timeout_ms have passed (never when it is
// negative); copies at most capacity of them and returns their count. What the game waits for the page
// learns from the events below.
EM_ASYNC_JS(std::size_t, host_read, (unsigned char* buf, std::size_t capacity, int timeout_ms), {
    const bytes = await Module.host.read(capacity, timeout_ms);
    const n = Math.min(bytes.length, capacity);
    HEAPU8.set(bytes.subarray(0, n), buf);
    return n;
});

// What the game does, beside its bytes: the page's story, status and journal are built from these. kind is
// one of "game", "figure", "question", "answer", "pause"; text is UTF-8 (a figure's name, a question, an
// answer); pending is the bytes of game output still to be written that come before it, and length the
// bytes after those that it stands for (a figure's lines).
EM_JS(void, host_event, (int what, const char* text, std::size_t n, std::size_t pending, std::size_t length), {
    const kinds = ["game", "figure", "question", "answer", "pause"];
    Module.host.event(kinds[what], new TextDecoder().decode(HEAPU8.subarray(text, text + n)), pending, length);
});

EM_JS(void, host_stop, (), { Module.host.stopped(); });

EM_JS(void, host_drop, (), { Module.host.drop(); });

EM_JS(double, host_now, (), { return Module.host.now(); });

// The page's terminal width, where the page tells it.
EM_JS(int, host_columns, (), { return Module.host.columns ? Module.host.columns() : 0; });

namespace numeriad::platform {

// The page's terminal sends DEL for Backspace, and its lines are edited by the console kit, key by key; it
// keeps keys typed ahead for the asks after a pause, but for those it is told to drop.
input start()
{
    input page{true, 0x7F, 0x15, 0x17};
    page.keeps_typeahead = true;
    return page;
}

void stop() { host_stop(); }

static_assert(static_cast<int>(event::kind::game) == 0 && static_cast<int>(event::kind::pause) == 4);

void tell(const event& what)
{
    host_event(static_cast<int>(what.what), what.text.data(), what.text.size(), what.pending, what.length);
}

bool write(text kind, const char* bytes, std::size_t n)
{
    host_write(bytes, n, kind == text::output);
    return true;
}

// The page never runs out of input: it waits for the next bytes for as long as the player takes.
got read(unsigned char* buf, std::size_t capacity, int timeout_ms, wait)
{
    return {got::event::bytes, host_read(buf, capacity, timeout_ms)};
}

std::size_t columns() { return static_cast<std::size_t>(host_columns()); }

// The page drops the keys given before now that it holds, and those given before now that it hears of
// later (a tap the browser hands over once the game has gone on); what the kit has read in stays.
void drop_input() { host_drop(); }

bool locale_is_utf8() { return true; }

std::int64_t now_seconds() { return static_cast<std::int64_t>(host_now()); }

} // namespace numeriad::platform

// The columns a character takes, as the line editor counts them: the page's terminal draws by this, so a
// wide character stands where the editor's cursor moves expect it (web/terminal.js).
extern "C" EMSCRIPTEN_KEEPALIVE int numeriad_columns(std::uint32_t code)
{
    char bytes[4];
    std::size_t n = 0;
    if (code < 0x80) {
        bytes[n++] = static_cast<char>(code);
    } else {
        const std::size_t length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        constexpr unsigned char lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
        for (std::size_t i = length - 1; i > 0; --i) {
            bytes[i] = static_cast<char>(0x80 | (code & 0x3F));
            code >>= 6;
        }
        bytes[0] = static_cast<char>(lead[length] | code);
        n = length;
    }
    return static_cast<int>(numeriad::utf8::columns(bytes, n));
}
