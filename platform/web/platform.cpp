// The platform layer for a browser page: a terminal on the page, with Asyncify suspending the game at each wait.
#include "console/platform.hpp"

#include <emscripten.h>

// The page hands the module a `host` (see web/game.js) that draws the terminal, keeps the transcript and
// queues the keys typed; these calls are the whole of what the game and the page say to each other.

// Output bytes go to the terminal, and into the transcript when they are the game's own.
EM_JS(void, host_write, (const char* bytes, std::size_t n, bool game_output), {
    Module.host.write(HEAPU8.slice(bytes, bytes + n), game_output);
});

// Suspends the game until the page has a key; copies it (one character or one escape sequence, cut to the
// capacity) and returns its length.
EM_ASYNC_JS(std::size_t, host_read_key, (char* buf, std::size_t capacity), {
    const key = await Module.host.next_key();
    const n = Math.min(key.length, capacity);
    HEAPU8.set(key.subarray(0, n), buf);
    return n;
});

EM_JS(void, host_waiting, (bool line), { Module.host.waiting(line ? "ask" : "pause"); });

EM_JS(void, host_stop, (), { Module.host.stopped(); });

EM_JS(double, host_now, (), { return Math.floor(Date.now() / 1000); });

namespace numeriad::platform {

void start() {}

void start_output() {}

void stop() { host_stop(); }

bool write_out(const char* bytes, std::size_t n)
{
    host_write(bytes, n, true);
    return true;
}

void echo(const char* bytes, std::size_t n) { host_write(bytes, n, false); }

// The page never runs out of keys: it waits for the next one for as long as the player takes.
std::size_t read_key(char* buf, std::size_t capacity) { return host_read_key(buf, capacity); }

// Every key is waited for: the page shows the text before it first.
std::string_view buffered_key() { return {}; }

// Asks are edited by the console kit's own line editor, key by key, exactly as on a terminal.
bool edits_lines() { return true; }

unsigned char erase_key() { return 0x7F; }

// Never called: edits_lines() is true, so every ask goes through the line editor.
std::size_t read_line(char*, std::size_t) { return 0; }

std::size_t buffered_line(char*, std::size_t) { return 0; }

// The page keeps keys typed ahead in order, as a terminal keeps them.
void drop_typeahead() {}

// Every wait shows its text first, as on a terminal.
bool input_waiting(wait, std::size_t) { return false; }

void waiting(wait next) { host_waiting(next == wait::line); }

bool locale_is_utf8() { return true; }

std::int64_t now_seconds() { return static_cast<std::int64_t>(host_now()); }

} // namespace numeriad::platform
