// The entry point: plays the game, or answers --help and --version. Status 0 however the game ends, 1 when
// the system refused a read or a write, 2 for an argument it does not know.
#include "console/console.hpp"
#include "console/platform.hpp"
#include "driver/driver.hpp"

#include <cstdio>
#include <cstring>
#include <string_view>

#ifndef NUMERIAD_VERSION
#error "NUMERIAD_VERSION must give the game's version"
#endif

namespace {

constexpr std::string_view usage =
    "사용법: numeriad [--help | --version]\n"
    "\n"
    "누메리아드는 터미널에서 즐기는 1인용 텍스트 어드벤처입니다. 모든 전투는 계산 문제입니다.\n"
    "  이야기가 멈추면 아무 키나 한 번 누르세요.\n"
    "  문제의 답이나 선택지의 번호는 숫자로 입력하고 Enter를 누르세요 (음수는 -5처럼).\n"
    "  시작 화면에서 0을 입력하면 끝납니다. Ctrl-C로, 또 질문에서 빈 줄에 Ctrl-D로도 끝납니다.\n"
    "  게임은 UTF-8로 한글을 씁니다: UTF-8 터미널이 필요합니다.\n"
    "\n"
    "  --help     이 안내를 보여 줍니다\n"
    "  --version  이름과 버전을 보여 줍니다\n"
    "\n"
    "Usage: numeriad [--help | --version]\n"
    "\n"
    "Numeriad is a single-player text adventure for the terminal, in Korean; every fight is an arithmetic problem.\n"
    "  When the story stops, press any key once.\n"
    "  Type an answer or a choice's number and press Enter (a negative one as -5).\n"
    "  Type 0 at the start prompt to quit; Ctrl-C, or Ctrl-D on an empty answer, also ends the game.\n"
    "  The game writes its Korean texts in UTF-8: it needs a UTF-8 terminal.\n"
    "\n"
    "  --help     show this help\n"
    "  --version  show the name and version\n";

constexpr std::string_view version = "numeriad " NUMERIAD_VERSION "\n";

void report(const numeriad::platform::failure& f)
{
    std::fprintf(stderr, "numeriad: cannot %s: %s\n", f.writing ? "write the output" : "read the input",
                 std::strerror(f.error));
}

// Writes a fixed text through the platform layer, which shows Korean on any Windows console. The
// platform is not started: telling leaves the keyboard and the terminal alone.
int tell(std::string_view text)
{
    int status = 0;
    try {
        numeriad::platform::write(numeriad::platform::text::output, text.data(), text.size());
    } catch (const numeriad::platform::failure& f) {
        report(f);
        status = 1;
    }
    return status;
}

int run_game()
{
    if (!numeriad::platform::locale_is_utf8()) {
        std::fputs("numeriad: the locale does not use UTF-8, but the game writes UTF-8: "
                   "its Korean shows only in a UTF-8 terminal (try LANG=C.UTF-8)\n",
                   stderr);
    }
    numeriad::start_console();
    int status = 0;
    try {
        numeriad::play();
        numeriad::flush();
    } catch (const numeriad::console_closed&) {
        // The input ended or the output closed: the game is over.
    } catch (const numeriad::platform::failure& f) {
        report(f);
        status = 1;
    }
    numeriad::platform::stop();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc <= 1) return run_game();
    const std::string_view first = argv[1];
    if (argc == 2 && first == "--help") return tell(usage);
    if (argc == 2 && first == "--version") return tell(version);
    // After a known option, the argument that follows it is the one not understood.
    const bool known = first == "--help" || first == "--version";
    const char* unknown = known ? argv[2] : argv[1];
    std::fprintf(stderr, "numeriad: unknown argument '%s' (see numeriad --help)\n", unknown);
    return 2;
}
