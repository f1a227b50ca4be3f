// The real binary against `cat` of its own output: time, throughput, system calls and peak memory over a
// long stream of restarts, memory for a quick quit and for one endless line, and writes per wait at a
// terminal. Prints one table; `make bench`.
#include "tests/e2e.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using numeriad::e2e::temp_file;

// Each lost game is 29 bytes of input, so 20000 of them and the quick quit come to 580017 bytes.
constexpr int games = 20000;
// An odd count, so the median is a real middle value: the sixth of 11.
constexpr int runs = 11;
constexpr long long endless_line = 1LL << 30;

const std::string quick_quit = std::string(15, '\n') + "0\n";
// The -1 loses whatever the seed: roll gives no negative number, so two operands cannot add up to
// it. The last two line breaks pass the pauses after the defeat, and the next game's 15 then start
// at its first prologue line; one too few or too many would shift every later answer.
const std::string lost_game = std::string(15, '\n') + "1\n" + std::string(7, '\n') + "-1\n" + "\n\n";

struct measured {
    double seconds = 0;
    long rss_kib = 0;
};

// Runs argv with the given standard input and output; its wall time and peak memory.
measured run(const std::vector<std::string>& argv, int in, int out)
{
    const auto started = std::chrono::steady_clock::now();
    // The descriptors that run_file opens are close-on-exec, but the copies dup2 makes are not, so
    // the program starts with just its standard input and output redirected.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        // execvp wants an array ended by a null pointer. The pointers borrow from argv's strings,
        // which stay alive until the program replaces this process.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        // Reached only when execvp failed. _exit then leaves without flushing the stdio buffers
        // inherited from the parent, and 127 makes the parent's status check end the benchmark.
        std::perror(args[0]);
        ::_exit(127);
    }
    int status = 0;
    // wait4 fills this in for the one child it reaps, so an earlier, larger run does not raise the
    // peak. Linux gives ru_maxrss in KiB.
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    // Taken after the child is reaped, so the time includes starting the program and its exit, for
    // the game and cat alike.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "stream_bench: %s failed (status %d)\n", argv[0].c_str(), status);
        std::exit(1);
    }
    return {took.count(), usage.ru_maxrss};
}

measured run_file(const std::vector<std::string>& argv, const std::string& in_path, const std::string& out_path)
{
    // Neither open creates or truncates a file, so both paths must exist already.
    const int in = ::open(in_path.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CLOEXEC);
    if (in < 0 || out < 0) {
        std::perror("stream_bench: open");
        std::exit(1);
    }
    const measured m = run(argv, in, out);
    ::close(in);
    ::close(out);
    return m;
}

template <typename T>
T median(std::vector<T> values)
{
    // Sorts its own copy, so the caller's samples keep their order. The list must not be empty; an
    // even count would give the upper of the two middle values.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct calls {
    long reads = 0;
    long writes = 0;
};

// The reads of the standard input and writes of the standard output that argv makes, counted by strace.
calls count_calls(const std::vector<std::string>& argv, const std::string& in_path)
{
    // strace logs to its own file, so its lines mix with neither the program's output nor its
    // errors.
    const std::string log = temp_file();
    std::vector<std::string> traced = {"strace", "-qq", "-o", log, "-e", "trace=read,write"};
    traced.insert(traced.end(), argv.begin(), argv.end());
    run_file(traced, in_path, "/dev/null");
    calls c;
    std::ifstream f(log);
    for (std::string line; std::getline(f, line);) {
        // The descriptor is part of the prefix, so reads of other files, such as libraries loaded
        // at the start, are not counted.
        if (line.starts_with("read(0,")) ++c.reads;
        if (line.starts_with("write(1,")) ++c.writes;
    }
    return c;
}

// Peak memory of the game reading a prologue answered, then one line of `bytes` bytes without a break.
long endless_line_rss(const std::string& game, long long bytes)
{
    int feed[2];
    if (::pipe2(feed, O_CLOEXEC) != 0) std::exit(1);
    // A pipe holds far less than the line, so a second process must feed it while the game reads.
    const pid_t writer = ::fork();
    if (writer == 0) {
        // These pass the prologue's pauses, so the long line meets an ask. The ask rejects its
        // first x and drops the rest one buffer at a time.
        const std::string start = std::string(15, '\n');
        if (::write(feed[1], start.data(), start.size()) < 0) ::_exit(1);
        static char chunk[1 << 16];
        std::fill(std::begin(chunk), std::end(chunk), 'x');
        for (long long left = bytes; left > 0;) {
            // write may take less than it was offered, so only what it took is subtracted. With
            // whole writes, 1 GiB goes out as 16384 chunks of 64 KiB.
            const ssize_t put = ::write(feed[1], chunk, static_cast<std::size_t>(std::min<long long>(left, sizeof chunk)));
            if (put <= 0) ::_exit(1);
            left -= put;
        }
        ::_exit(0);
    }
    ::close(feed[1]);
    const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const measured m = run({game}, feed[0], out);
    ::close(out);
    ::close(feed[0]);
    ::waitpid(writer, nullptr, 0);
    return m.rss_kib;
}

// Reads the kernel's running count of the process's write calls, to any descriptor. Gives -1 when
// the file cannot be read or has no such entry.
long write_calls(pid_t pid)
{
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string key; io >> key;) {
        long value = 0;
        io >> value;
        if (key == "syscw:") return value;
    }
    return -1;
}

struct per_wait {
    int waits = 0;
    double mean = 0;
    long most = 0;
};

// Plays two lost games and a quick quit at a pseudo-terminal, counting the game's write calls between
// one settled wait and the next (the text before a wait, and any echo of the answer to the one before).
per_wait terminal_writes()
{
    using namespace numeriad::e2e;
    std::vector<std::string> answers;
    const std::string script = lost_game + lost_game + quick_quit;
    // The script ends with a line break, so find succeeds for each piece. A piece gets the
    // carriage return that Enter sends at a terminal: "-1" becomes "-1\r", and an empty piece
    // becomes a bare Enter for a pause.
    for (std::size_t at = 0; at < script.size();) {
        const std::size_t end = script.find('\n', at);
        answers.push_back(script.substr(at, end - at) + "\r");
        at = end + 1;
    }
    game g = launch_terminal();
    per_wait result;
    // Starting from 0 charges the first wait with all writes since the process began.
    long before = 0;
    long total = 0;
    for (const std::string& answer : answers) {
        // The count is read only once the game has settled and before the next answer is sent;
        // otherwise writes would be charged to the wrong wait.
        if (!settle(g) || g.exited) break;
        const long now = write_calls(g.pid);
        result.most = std::max(result.most, now - before);
        total += now - before;
        before = now;
        ++result.waits;
        send(g, answer);
    }
    finish(g);
    result.mean = result.waits > 0 ? static_cast<double>(total) / result.waits : 0;
    return result;
}

// Cuts to one decimal rather than rounding: 1536 KiB gives 1.5 and 2047 KiB gives 1.9.
std::string mib(long kib) { return std::to_string(kib / 1024) + "." + std::to_string(kib % 1024 * 10 / 1024) + " MiB"; }

std::string fixed(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

} // namespace

int main()
{
    const std::string game = NUMERIAD_BINARY;
    std::string input;
    for (int i = 0; i < games; ++i) input += lost_game;
    input += quick_quit;
    const std::string in_path = temp_file(input);
    const std::string quick_path = temp_file(quick_quit);
    const std::string out_path = temp_file();
    // This untimed run must come first: it fills the file that cat copies and whose size gives the
    // throughput.
    run_file({game}, in_path, out_path);
    // Opened at its end, so the position is the size in bytes.
    std::ifstream out_file(out_path, std::ios::binary | std::ios::ate);
    const auto out_bytes = static_cast<double>(out_file.tellg());

    std::vector<double> game_time, cat_time;
    std::vector<long> game_rss, cat_rss, quick_rss;
    // The three programs take turns, so a change in the machine's load is spread over them all.
    for (int i = 0; i < runs; ++i) {
        const measured g = run_file({game}, in_path, "/dev/null");
        const measured c = run_file({"cat"}, out_path, "/dev/null");
        const measured q = run_file({game}, quick_path, "/dev/null");
        game_time.push_back(g.seconds);
        game_rss.push_back(g.rss_kib);
        cat_time.push_back(c.seconds);
        cat_rss.push_back(c.rss_kib);
        quick_rss.push_back(q.rss_kib);
    }
    // Counted apart from the timed runs, because tracing slows a program down.
    const calls game_calls = count_calls({game}, in_path);
    const calls cat_calls = count_calls({"cat"}, out_path);
    const long endless_rss = endless_line_rss(game, endless_line);
    const per_wait terminal = terminal_writes();

    const double gt = median(game_time);
    const double ct = median(cat_time);
    const long gr = median(game_rss);
    const long qr = median(quick_rss);
    std::printf("%d games read from a file, output (%.1f MB) to /dev/null; medians of %d runs\n\n", games,
                out_bytes / 1e6, runs);
    // The goals are plain text: nothing compares a result with them, and a missed one leaves the
    // exit status at 0.
    std::printf("| measure | numeriad | cat of the same output | numeriad / cat | goal |\n");
    std::printf("|---|---|---|---|---|\n");
    std::printf("| wall time | %s s | %s s | %sx | at most 1.5x |\n", fixed(gt, 4).c_str(), fixed(ct, 4).c_str(),
                fixed(gt / ct, 2).c_str());
    std::printf("| bytes per second | %s MB/s | %s MB/s | | |\n", fixed(out_bytes / gt / 1e6, 0).c_str(),
                fixed(out_bytes / ct / 1e6, 0).c_str());
    std::printf("| write calls | %ld | %ld | | at most 1000 |\n", game_calls.writes, cat_calls.writes);
    std::printf("| read calls | %ld | %ld | | |\n", game_calls.reads, cat_calls.reads);
    std::printf("| peak RSS | %s | %s | | |\n", mib(gr).c_str(), mib(median(cat_rss)).c_str());
    // The signed difference shows what 20000 restarts add to the peak of a game that quits at
    // once.
    std::printf("| peak RSS, one quick quit | %s (%+ld KiB for %d games) | | | within 256 KiB |\n", mib(qr).c_str(),
                gr - qr, games);
    std::printf("| peak RSS, a 1 GiB line without a line break | %s | | | under 8 MiB |\n", mib(endless_rss).c_str());
    std::printf("| write calls per wait at a pseudo-terminal (%d waits) | %s (most %ld) | | | one |\n", terminal.waits,
                fixed(terminal.mean, 2).c_str(), terminal.most);
    return 0;
}
