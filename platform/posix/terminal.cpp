// The POSIX terminal as the game's keyboard: key mode from start to exit, bounded reads, signals that guard the mode.
#include "platform/posix/terminal.hpp"

#include "console/platform.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

// A 32-bit glibc system built with a 64-bit time_t (glibc 2.39 and later also say __USE_TIME_BITS64 where
// time_t is 64 bits by nature, and have no __ppoll64 there).
#if defined(__USE_TIME_BITS64) && defined(__TIMESIZE) && __TIMESIZE == 32
#define NUMERIAD_PPOLL64 1
// glibc's 64-bit time_t ppoll on a 32-bit system, which <poll.h> names ppoll.
extern "C" int __ppoll64(pollfd* fds, nfds_t n, const timespec* timeout, const sigset_t* mask);
#endif

namespace numeriad::platform::tty {
namespace {

// ppoll. On a 32-bit system built with a 64-bit time_t, glibc 2.36's fortified ppoll (Debian 12's, with
// _FORTIFY_SOURCE) calls the 32-bit time_t one with the 64-bit timespec, whose nanoseconds the kernel then
// reads as 0: every wait for the rest of a key would end at once. The 64-bit one is called by its name there.
int wait_for_input(pollfd* fds, nfds_t n, const timespec* timeout, const sigset_t* mask)
{
#ifdef NUMERIAD_PPOLL64
    return ::__ppoll64(fds, n, timeout, mask);
#else
    return ::ppoll(fds, n, timeout, mask);
#endif
}

// The mode to give back: read when the game takes the keyboard, at start and afresh at each resume (a
// `stty` typed while the game was stopped is kept). Written with the guarded signals blocked, or in a
// handler, which runs with them blocked.
termios found_mode{};
// Key mode as the terminal reported it after the switch.
termios key_mode{};
struct sigaction found_actions[NSIG]{};
sigset_t guarded{}; // every signal a handler here catches: blocked around each mode switch and in handlers

// 1 while the game holds the keyboard (from start() to stop()). Changed only with the
// guarded signals blocked, so a handler never sees a switch half done.
volatile std::sig_atomic_t owned = 0;
// 1 while the terminal is in key mode by the game's doing; 0 once given back (a stop, the end).
volatile std::sig_atomic_t holding = 0;
// 1 once the terminal refused key mode: the game plays in the terminal's own line mode from then on.
volatile std::sig_atomic_t refused = 0;
// Set by a handler when the game has been resumed after a stop; taken by the key reader.
volatile std::sig_atomic_t resumed_flag = 0;
// Set by a handler when the terminal's window has changed its size (SIGWINCH); taken by the key reader.
volatile std::sig_atomic_t resized_flag = 0;
// The editing characters of the mode to give back, for the line editor.
volatile std::sig_atomic_t erase_char = 0x7F;
volatile std::sig_atomic_t kill_char = 0x15;
volatile std::sig_atomic_t word_erase_char = 0x17;

int echo_fd = STDIN_FILENO;

// The flags key mode sets or clears, which a switch is checked by. A terminal found raw (-opost) would
// staircase the game's lines; one found with ISTRIP would cut every Hangul byte to seven bits; one found
// with OCRNL would turn the line editor's CR, its way back to the left edge, into a line feed.
constexpr tcflag_t key_lflags = ICANON | ECHO | ECHONL | IEXTEN | ISIG;
constexpr tcflag_t key_iflags = IXON | ICRNL | INLCR | IGNCR | ISTRIP | INPCK | PARMRK;
constexpr tcflag_t key_oflags = OPOST | ONLCR | OCRNL;

// Key mode: every key as it is typed, unechoed and untranslated (the line editor takes CR and LF
// itself), all eight bits of it; no flow control, so Ctrl-S and Ctrl-Q are keys; Ctrl-C, Ctrl-\ and
// Ctrl-Z still signal; the game's line breaks written as CR LF, and a CR written as itself.
termios key_mode_from(const termios& found)
{
    termios mode = found;
    mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
    mode.c_lflag |= ISIG;
    mode.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR | ISTRIP | INPCK | PARMRK));
    mode.c_oflag |= OPOST | ONLCR;
    mode.c_oflag &= static_cast<tcflag_t>(~OCRNL);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

// True when the two modes agree in everything key mode changes.
bool same_keying(const termios& a, const termios& b)
{
    return (a.c_lflag & key_lflags) == (b.c_lflag & key_lflags) &&
           (a.c_iflag & key_iflags) == (b.c_iflag & key_iflags) &&
           (a.c_oflag & key_oflags) == (b.c_oflag & key_oflags) && a.c_cc[VMIN] == b.c_cc[VMIN] &&
           a.c_cc[VTIME] == b.c_cc[VTIME];
}

// The mode switches, from here to take_back, are safe inside a handler.

// True when the game may switch the terminal's mode: a process that is not in the terminal's foreground
// leaves its mode alone, since the shell owns it then. A terminal that is not the controlling one has no
// foreground to be in.
bool foreground()
{
    const pid_t group = ::tcgetpgrp(STDIN_FILENO);
    return group < 0 || group == ::getpgrp();
}

// Switches the mode and reads it back: a terminal can refuse a change, or take part of it and still
// report success. The mode as the terminal has it goes to `now`; true when it is the mode asked for.
bool switch_mode(const termios& mode, termios& now)
{
    while (::tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0) {
        if (errno != EINTR) return false;
    }
    return ::tcgetattr(STDIN_FILENO, &now) == 0 && same_keying(now, mode);
}

void discard_input()
{
    while (::tcflush(STDIN_FILENO, TCIFLUSH) != 0 && errno == EINTR) {
    }
}

void give_back(bool discard)
{
    if (holding == 0 || !foreground()) return;
    termios now{};
    switch_mode(found_mode, now);
    holding = 0;
    if (discard) discard_input();
}

void say(const char* text)
{
    std::size_t n = 0;
    while (text[n] != '\0') ++n;
    while (n > 0) {
        const ssize_t put = ::write(STDERR_FILENO, text, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        text += put;
        n -= static_cast<std::size_t>(put);
    }
}

// Takes key mode, from the terminal's mode as it is now, which becomes the mode to give back. When
// the terminal will not take it, the mode found is put back whole and the game plays in it: once
// the terminal echoes and edits lines itself, key mode half taken would echo every key twice.
void take_back()
{
    if (owned == 0 || holding != 0 || refused != 0 || !foreground()) return;
    termios found{};
    if (::tcgetattr(STDIN_FILENO, &found) != 0) return;
    found_mode = found;
    erase_char = found.c_cc[VERASE];
    kill_char = found.c_cc[VKILL];
    word_erase_char = found.c_cc[VWERASE];
    termios now{};
    if (switch_mode(key_mode_from(found), now)) {
        key_mode = now;
        holding = 1;
        return;
    }
    switch_mode(found, now);
    refused = 1;
    say("numeriad: the terminal did not take the game's key mode: playing in its line mode, "
        "where each pause waits for Enter\n");
}

// After a resume: takes the keyboard again when it was away (given back at a stop, or its mode changed
// by another while the game was stopped). True when it was away, so the question is to be shown again;
// false for a resume without a stop, and in the background, where the shell keeps the terminal.
bool reclaim()
{
    if (owned == 0 || refused != 0 || !foreground()) return false;
    if (holding != 0) {
        termios now{};
        if (::tcgetattr(STDIN_FILENO, &now) != 0 || same_keying(now, key_mode)) return false;
        holding = 0;
    }
    take_back();
    return holding != 0;
}

struct guard_signals {
    sigset_t before{};
    guard_signals() { ::sigprocmask(SIG_BLOCK, &guarded, &before); }
    ~guard_signals() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }
    guard_signals(const guard_signals&) = delete;
    guard_signals& operator=(const guard_signals&) = delete;
};

void install(int sig, void (*handler)(int))
{
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_mask = guarded;
    // No SA_RESTART: a stop and resume must interrupt a blocked read, for the redraw.
    action.sa_flags = SA_ONSTACK;
    ::sigaction(sig, &action, nullptr);
}

// Takes the action sig had when the game started (its default, mostly), with sig unblocked.
void take_found_action(int sig, const struct sigaction& action)
{
    ::sigaction(sig, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
    ::sigprocmask(SIG_BLOCK, &only, nullptr);
}

// A signal that ends the process: give the terminal back with its queue emptied, then take the
// action the game was started with, which ends the process by this same signal.
void on_fatal(int sig)
{
    const int saved_errno = errno;
    give_back(true);
    take_found_action(sig, found_actions[sig]);
    // Still here: the action found at start handled the signal and let the game go on.
    install(sig, on_fatal);
    take_back();
    errno = saved_errno;
}

// The terminal hung up: no one is there to play or to see a message. The game ends quietly, as it
// does when its output pipe closes.
void on_hangup(int)
{
    give_back(true);
    ::_exit(0);
}

// Ctrl-Z: the terminal as found while stopped, and the stop itself by SIGTSTP's default action, so the
// shell sees SIGTSTP, and a process group that no shell looks after (an orphaned one) is not stopped at
// all. SIGCONT stays blocked here, so a resume shows as SIGCONT pending.
void on_suspend(int)
{
    const int saved_errno = errno;
    give_back(false);
    struct sigaction stop_action{};
    stop_action.sa_handler = SIG_DFL;
    take_found_action(SIGTSTP, stop_action);
    install(SIGTSTP, on_suspend);
    sigset_t pending;
    const bool stopped = ::sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1;
    if (reclaim() && stopped) resumed_flag = 1;
    errno = saved_errno;
}

// Resumed, however the stop came: redrawn only when the game was away from the keyboard and is in the
// foreground again. A SIGCONT without a stop changes nothing.
void on_continue(int)
{
    const int saved_errno = errno;
    if (reclaim()) resumed_flag = 1;
    errno = saved_errno;
}

// The window changed its size: only noted, for the key reader to tell, which the wait it ends does.
void on_resize(int) { resized_flag = 1; }

// SIGWINCH ends only the wait for a key (ppoll, which is never restarted): every other call it comes
// upon goes on, so it needs no guarding anywhere else.
void install_resize()
{
    struct sigaction action{};
    action.sa_handler = on_resize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &action, nullptr);
}

// Every signal whose default action ends the process and that can be caught (SIGPIPE is ignored).
void add_fatal_signals(sigset_t& set)
{
    constexpr int standard[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1,
                                SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS};
    for (const int sig : standard) sigaddset(&set, sig);
#ifdef SIGSTKFLT
    sigaddset(&set, SIGSTKFLT);
#endif
#ifdef SIGPWR
    sigaddset(&set, SIGPWR);
#endif
#ifdef SIGIO
    sigaddset(&set, SIGIO);
#endif
#ifdef SIGEMT
    sigaddset(&set, SIGEMT);
#endif
#ifdef SIGLOST
    sigaddset(&set, SIGLOST);
#endif
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
}

// A handler that runs on a stack overflow needs a stack of its own.
alignas(16) char signal_stack[1 << 16];

void make_signal_stack()
{
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
    stack_t mine{};
    mine.ss_sp = signal_stack;
    mine.ss_size = sizeof signal_stack;
    ::sigaltstack(&mine, nullptr);
}

void take_keyboard()
{
    if (owned != 0) return;
    const guard_signals guard;
    owned = 1;
    take_back();
}

// The terminal opened for writing, for an input that is read-only: the echo's own descriptor, or standard
// output when the terminal cannot be opened. Never one of 0, 1 or 2, even when one of those is closed:
// it would then stand in for a standard descriptor, and the game's output, meant for a closed standard
// output, would go to the terminal as if nothing were wrong.
int open_echo()
{
    const char* name = ::ttyname(STDIN_FILENO);
    const int opened = name ? ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
    if (opened < 0) return STDOUT_FILENO;
    if (opened > STDERR_FILENO) return opened;
    const int lifted = ::fcntl(opened, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(opened);
    return lifted >= 0 ? lifted : STDOUT_FILENO;
}

void stop_at_exit() { stop(); }

} // namespace

bool start()
{
    termios probe{};
    if (::isatty(STDIN_FILENO) != 1 || ::tcgetattr(STDIN_FILENO, &probe) != 0) return false;

    const int access = ::fcntl(STDIN_FILENO, F_GETFL) & O_ACCMODE;
    if (access != O_RDWR && access != O_WRONLY) echo_fd = open_echo();

    sigemptyset(&guarded);
    add_fatal_signals(guarded);
    sigset_t fatal = guarded;
    sigaddset(&guarded, SIGTSTP);
    sigaddset(&guarded, SIGCONT);
    make_signal_stack();
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sigismember(&guarded, sig) != 1) continue;
        // A signal the launcher left ignored (nohup, a shell without job control) stays ignored.
        if (::sigaction(sig, nullptr, &found_actions[sig]) != 0 || found_actions[sig].sa_handler == SIG_IGN) continue;
        install(sig, sig == SIGHUP                    ? on_hangup
                     : sigismember(&fatal, sig) == 1 ? on_fatal
                     : sig == SIGTSTP                ? on_suspend
                                                     : on_continue);
    }
    install_resize();
    std::atexit(stop_at_exit);
    // Taken now rather than at the first wait, so keys pressed while the game starts are not echoed
    // by the terminal and then once more by the pause that takes them.
    take_keyboard();
    return true;
}

void stop()
{
    const guard_signals guard;
    give_back(true);
    owned = 0;
}

got read(unsigned char* buf, std::size_t capacity, int timeout_ms)
{
    // The time allowed is ppoll's own timeout, never a deadline read off a clock: a clock that stands
    // still (a frozen or faked one) would make that wait endless. A signal that interrupts the wait
    // without a resume (a SIGCONT with no stop) starts it afresh, so it is never shorter than asked.
    const timespec allowed{static_cast<time_t>(timeout_ms / 1000), static_cast<long>(timeout_ms % 1000) * 1'000'000};
    // The resume check and the wait are one step: a stop and resume that comes after the check is held
    // back until ppoll lets it in, and then ends the wait, so its redraw never waits for the next key. A
    // resize is checked and let in the same way.
    sigset_t resume_signals;
    sigemptyset(&resume_signals);
    sigaddset(&resume_signals, SIGTSTP);
    sigaddset(&resume_signals, SIGCONT);
    sigaddset(&resume_signals, SIGWINCH);
    for (;;) {
        sigset_t open_mask;
        ::sigprocmask(SIG_BLOCK, &resume_signals, &open_mask);
        if (resumed_flag != 0) {
            resumed_flag = 0;
            ::sigprocmask(SIG_SETMASK, &open_mask, nullptr);
            return {got::event::resumed, 0, keys()}; // its keys as found at the resume
        }
        if (resized_flag != 0) {
            resized_flag = 0;
            ::sigprocmask(SIG_SETMASK, &open_mask, nullptr);
            return {got::event::resized, 0};
        }
        // In the background the read itself is the wait: the terminal stops the game there (SIGTTIN)
        // until the shell brings it back.
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int ready = timeout_ms < 0 && !foreground()
                              ? 1
                              : wait_for_input(&in, 1, timeout_ms >= 0 ? &allowed : nullptr, &open_mask);
        const int wait_error = errno;
        ::sigprocmask(SIG_SETMASK, &open_mask, nullptr);
        if (ready < 0) {
            if (wait_error != EINTR) throw failure{false, wait_error};
            continue;
        }
        if (ready == 0) return {};
        const ssize_t n = ::read(STDIN_FILENO, buf, capacity);
        if (n > 0) return {got::event::bytes, static_cast<std::size_t>(n)};
        // With VMIN 1, a read of nothing is a hangup; EIO and ENXIO are a hangup too (EIO also a
        // background process group that can no longer read its terminal). Either way no key will come.
        if (n == 0 || errno == EIO || errno == ENXIO) return {got::event::end, 0};
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) throw failure{false, errno};
    }
}

void echo(const char* bytes, std::size_t n)
{
    while (n > 0) {
        const ssize_t put = ::write(echo_fd, bytes, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return; // the echo is not the game's output: a terminal gone shows at the next read
        bytes += put;
        n -= static_cast<std::size_t>(put);
    }
}

input keys()
{
    return {true, static_cast<unsigned char>(erase_char), static_cast<unsigned char>(kill_char),
            static_cast<unsigned char>(word_erase_char)};
}

bool line_mode() { return refused != 0; }

bool hung_up(int error)
{
    // A terminal that has hung up no longer answers as one (isatty fails), but it is still a character
    // device. A file's EIO is a disk failing, which is reported; a pipe's reader gone is EPIPE.
    struct stat out{};
    return (error == EIO || error == ENXIO) && ::fstat(STDOUT_FILENO, &out) == 0 && S_ISCHR(out.st_mode);
}

std::size_t columns()
{
    winsize size{};
    if (::ioctl(echo_fd, TIOCGWINSZ, &size) != 0 && ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}

void drop_typeahead()
{
    if (foreground()) discard_input();
}

} // namespace numeriad::platform::tty
