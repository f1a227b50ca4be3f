// Runs the built numeriad binary over a pipe or a pseudo-terminal and talks to it as a player would.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <termios.h>
#include <vector>

namespace numeriad::e2e {

struct game {
    pid_t pid = -1;
    int to_game = -1;   // the game's standard input (the pipe, or the terminal's master side)
    int from_game = -1; // the game's standard output
    int terminal = -1;  // the terminal's own side, kept open to read its mode (-1 over a pipe)
    termios found{};    // the terminal's mode as the game found it, read before the game was started
    std::string out;    // everything the game has written so far (over a terminal, "\r\n" read as "\n")
    std::size_t out_at_send = 0; // the size of out when input was last sent
    bool exited = false;
    int status = 0;     // the wait status once exited
};

// Starts the game with its standard input and output on pipes, or on a new pseudo-terminal (in Linux's
// default modes, or in the given mode), with the given signals ignored as a launcher such as nohup does,
// and with these variables ("NAME=value" each) added to its environment.
game launch_pipe();
game launch_terminal(const termios* mode = nullptr, std::initializer_list<int> ignored = {},
                     const std::vector<std::string>& environment = {});

// Reads the game's output until it waits for input (blocked reading its standard input, with everything
// it wrote read) or has exited. False when neither happens within the time limit.
bool settle(game& g, int timeout_ms = 10000);

// True while the terminal is in the game's key mode (no canonical mode, no echo), which the game holds
// from its first wait to its exit, at pauses and asks alike.
bool in_key_mode(const game& g);

// The terminal's mode as the game left it.
termios terminal_mode(const game& g);

// True when the two modes are the same in every flag and control character.
bool same_mode(const termios& a, const termios& b);

// Takes whatever is left unread in the terminal's input queue (what a shell would read next).
std::string leftover_input(game& g);

// The game's process state letter from /proc ('T' while stopped), or 0 once it is gone.
char process_state(const game& g);

void send(game& g, std::string_view bytes);

// Gives the game's terminal a new size, as a window made narrower or wider does: the kernel tells the
// terminal's foreground process group by SIGWINCH.
void resize(game& g, unsigned short columns, unsigned short rows = 40);

// Waits for the game to end (closing its input first over a pipe, Ctrl-D over a terminal), reading
// its output; the wait status. The terminal stays open to be looked at.
int wait_end(game& g, int timeout_ms = 10000);

// Closes the game's input, reads the rest of its output and waits for it to end; the wait status.
int finish(game& g, int timeout_ms = 10000);

// Runs the game over pipes with the whole input given at once; its output and wait status.
struct run {
    std::string out;
    int status = 0;
    long max_rss_kib = 0;
};
run run_pipe(std::string_view input, int timeout_ms = 60000);

// What the game shows before each of its first fifteen pauses, and the start prompt.
std::string opening(int i); // 0..14
extern const std::string_view start_prompt;

// The expected screen of the prologue and the start prompt, as the game writes it over a pipe
// (each pause answered with Enter, which is not echoed).
std::string prologue_and_prompt();

// Runs the game over pipes with these arguments and with the locale variables (LC_ALL, LC_CTYPE, LANG)
// taken from `locale` ("NAME=value" each; those not named are unset), giving it the whole input at once
// (less than a pipe's atomic size); its standard output and error apart, and its wait status.
struct invocation {
    std::string out;
    std::string err;
    int status = 0;
};
invocation run_with(const std::vector<std::string>& args, const std::vector<std::string>& locale,
                    std::string_view input, int timeout_ms = 10000);

// How often part occurs in text, without overlaps.
std::size_t count(std::string_view text, std::string_view part);

// True when a wait status is an exit with status 0.
bool exited_cleanly(int status);

// The input of one game lost at the first fight: the prologue, 1 at the start prompt, the death
// Trangular's lines up to its sum, a wrong answer and the two defeat lines.
std::string lost_game();

} // namespace numeriad::e2e

namespace numeriad::e2e {

// Replaces this process (a fork's child) with the game, given these arguments and, when envp is not null,
// that environment: through the build's emulator where it has one (a cross build played under qemu-user,
// which loads the other architecture's binary itself). Exits with status 127 when the game cannot start.
[[noreturn]] void exec_numeriad(const std::vector<std::string>& args = {}, char* const* envp = nullptr);

// True when the game is played under an emulator: its process, as the system shows it, is the emulator's.
extern const bool emulated;
// The processor the game is built for, as CMake names it (x86_64, aarch64, riscv64...).
extern const std::string_view processor;

// True when the process sits in a read of its standard input, or in ppoll (the game's only ppoll, its wait
// for a key at a terminal), as /proc shows it.
bool blocked_in_read(pid_t pid);

// Starts the game with these arguments on descriptors a test chose for its standard input, output and
// error (-1 leaves one closed), with the size of the files it writes limited to file_limit bytes when
// that is not negative (a write past it fails with EFBIG), and SIGPIPE at its default action, as a shell
// starts it, whatever the test program does with it. Returns its pid.
pid_t spawn(int in, int out, int err, long file_limit = -1, const std::vector<std::string>& args = {});

// Waits for a spawned game; its wait status.
int wait_status(pid_t pid);

// A new temporary file holding the text; its path. The file is removed when the test program ends.
std::string temp_file(std::string_view text = {});

// All the file holds.
std::string file_text(const std::string& path);

} // namespace numeriad::e2e
