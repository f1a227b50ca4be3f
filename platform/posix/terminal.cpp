// The POSIX terminal as the game's keyboard: key mode from start to exit, bounded reads, signals that guard the mode.
#include "platform/posix/terminal.hpp"

#include "console/platform.hpp"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace numeriad::platform::tty {
namespace {

// Written only by start() before any handler is installed; read by the handlers.
termios found_mode{};
termios key_mode{};
struct sigaction found_actions[NSIG]{};
sigset_t guarded{}; // every signal a handler here catches: blocked around each mode switch and in handlers

// 1 while the game holds the keyboard (from start() to stop()). Changed only with the
// guarded signals blocked, so a handler never sees a switch half done.
volatile std::sig_atomic_t owned = 0;
// Set by a handler when the game has been resumed after a stop; taken by the key reader.
volatile std::sig_atomic_t resumed_flag = 0;

int echo_fd = STDIN_FILENO;

// The mode switches, safe inside a handler. A process that is not in the terminal's foreground
// leaves its mode alone: the shell owns it then. A terminal that is not the controlling one has no
// foreground to be in.
bool foreground()
{
    const pid_t group = ::tcgetpgrp(STDIN_FILENO);
    return group < 0 || group == ::getpgrp();
}

void apply(const termios& mode)
{
    while (::tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0 && errno == EINTR) {
    }
}

void discard_input()
{
    while (::tcflush(STDIN_FILENO, TCIFLUSH) != 0 && errno == EINTR) {
    }
}

void give_back(bool discard)
{
    if (owned == 0 || !foreground()) return;
    apply(found_mode);
    if (discard) discard_input();
}

void take_back()
{
    if (owned != 0 && foreground()) apply(key_mode);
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

// A signal that ends the process: give the terminal back with its queue emptied, then take the
// action the game was started with, which ends the process by this same signal.
void on_fatal(int sig)
{
    const int saved_errno = errno;
    give_back(true);
    ::sigaction(sig, &found_actions[sig], nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
    // Still here: the action found at start handled the signal and let the game go on.
    install(sig, on_fatal);
    take_back();
    errno = saved_errno;
}

// Ctrl-Z: the terminal as found while stopped. SIGSTOP stops the process from inside the handler, so
// SIGTSTP stays blocked and a flood of them never nests.
void on_suspend(int)
{
    const int saved_errno = errno;
    give_back(false);
    ::kill(::getpid(), SIGSTOP);
    take_back();
    resumed_flag = 1;
    errno = saved_errno;
}

// Resumed, however the stop came: the shell may have changed the mode and drawn over the line.
void on_continue(int)
{
    const int saved_errno = errno;
    take_back();
    resumed_flag = 1;
    errno = saved_errno;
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

std::int64_t now_ms()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// Waits until the terminal has input (or has hung up). False when the time runs out or a signal came.
bool wait_input(int timeout_ms)
{
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&in, 1, timeout_ms);
    if (ready < 0 && errno != EINTR) throw failure{false, errno};
    return ready > 0;
}

void stop_at_exit() { stop(); }

} // namespace

bool start()
{
    if (::isatty(STDIN_FILENO) != 1 || ::tcgetattr(STDIN_FILENO, &found_mode) != 0) return false;

    // Key mode: every key as it is typed, unechoed and untranslated (the line editor takes CR and LF
    // itself); no flow control, so Ctrl-S and Ctrl-Q are keys; Ctrl-C, Ctrl-\ and Ctrl-Z still signal.
    key_mode = found_mode;
    key_mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ECHONL | IEXTEN));
    key_mode.c_lflag |= ISIG;
    key_mode.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR));
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;

    const int access = ::fcntl(STDIN_FILENO, F_GETFL) & O_ACCMODE;
    if (access != O_RDWR && access != O_WRONLY) {
        const char* name = ::ttyname(STDIN_FILENO);
        const int fd = name ? ::open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC) : -1;
        echo_fd = fd >= 0 ? fd : STDOUT_FILENO;
    }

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
        install(sig, sigismember(&fatal, sig) == 1 ? on_fatal : sig == SIGTSTP ? on_suspend : on_continue);
    }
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
    const std::int64_t deadline = now_ms() + timeout_ms;
    for (;;) {
        if (resumed_flag != 0) {
            resumed_flag = 0;
            return {got::event::resumed, 0};
        }
        // Without a bound the read itself waits (a stop and resume interrupts it); with one, poll does.
        if (timeout_ms >= 0) {
            const std::int64_t left = deadline - now_ms();
            if (!wait_input(static_cast<int>(left > 0 ? left : 0))) {
                if (resumed_flag == 0 && now_ms() >= deadline) return {};
                continue;
            }
        }
        const ssize_t n = ::read(STDIN_FILENO, buf, capacity);
        if (n > 0) return {got::event::bytes, static_cast<std::size_t>(n)};
        // With VMIN 1, a read of nothing is a hangup; EIO is a hangup too, or a background process
        // group that can no longer read its terminal. Either way no key will come.
        if (n == 0 || errno == EIO) return {got::event::end, 0};
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (timeout_ms < 0) wait_input(-1);
        } else if (errno != EINTR) {
            throw failure{false, errno};
        }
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

input keys() { return {true, found_mode.c_cc[VERASE], found_mode.c_cc[VKILL], found_mode.c_cc[VWERASE]}; }

void drop_typeahead()
{
    if (foreground()) discard_input();
}

} // namespace numeriad::platform::tty
