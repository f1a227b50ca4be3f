// The figure catalogue: the ASCII monsters, line by line, trailing spaces included, and the name each is
// told by to a host that says what is drawn rather than its digits and @ signs.
#include "console/console.hpp"
#include "console/host.hpp"

namespace numeriad {
namespace {

// One figure as show needs it: a view of a line table and the name the host is told. It owns
// nothing; first points into a constexpr array of static storage, so a copy stays valid for the
// whole run.
struct lines {
    std::string_view name;
    const std::string_view* first;
    std::size_t count;
};

// The last entry carries its own line break, and show adds another, so a blank row follows the
// figure.
constexpr std::string_view motherstar_lines[] = {
    "       **    ",
    "       **   ",
    "       **   ",
    "****************",
    "  ****@**@**** ",
    "     **  **",
    "    **    **",
    "   **      **\n",
};
// Differs from motherstar_lines only in the fifth line, which has the same length, so both figures
// take the same number of bytes.
constexpr std::string_view cracked_motherstar_lines[] = {
    "       **    ",
    "       **   ",
    "       **   ",
    "****************",
    "  ******-***** ",
    "     **  **",
    "    **    **",
    "   **      **\n",
};
// No line break in the last entry: whatever is shown next starts on the row right below.
constexpr std::string_view starhand_lines[] = {
    "   0",
    "   0",
    "00@0@00",
    "  0 0",
    " 0   0",
};
constexpr std::string_view trangular_lines[] = {
    "   0",
    "  @0@",
    "0000000",
};
constexpr std::string_view rectangular_lines[] = {
    "0000000",
    "00@0@00",
    "0000000",
};
constexpr std::string_view dark_trangular_lines[] = {
    "    1",
    "  1@1@1",
    "111111111",
};
constexpr std::string_view pentakiller_lines[] = {
    "   0",
    "  000",
    "00@0@00",
    " 00000",
    "  000",
};
constexpr std::string_view techcircle_face_lines[] = {
    "       00",
    "      0  0",
    "     0.  .0",
    "     0 __ 0",
    "      0  0",
    "       00\n",
};
constexpr std::string_view techcircle_attack_face_lines[] = {
    "       11",
    "      1  1",
    "     1.  .1",
    "     1 ~~ 1",
    "      1  1",
    "       11\n",
};
constexpr std::string_view ragniche_face_lines[] = {
    "           0   0         ",
    "             _           \n",
};
// The mouth is one character but three bytes in UTF-8, and size() counts the bytes, which is what
// the length told to the host needs.
constexpr std::string_view startled_ragniche_face_lines[] = {
    "           0   0         ",
    "             ㅁ           \n",
};
constexpr std::string_view euclitagoras_eyes_lines[] = {
    "       0          0 ",
    "      000        000",
    "       0          0\n",
};
constexpr std::string_view infinity_trangular_lines[] = {
    "        0",
    "       @0@",
    "      0+++0",
    "    000+++000",
    "   00000000000\n",
};
constexpr std::string_view broken_infinity_trangular_lines[] = {
    "        0",
    "       @0@",
    "      0---0",
    "    000---000",
    "   00000000000\n",
};

// Taking the array by reference lets N come from the table itself, so adding or removing a line
// needs no count changed by hand.
template <std::size_t N>
constexpr lines of(std::string_view name, const std::string_view (&figure_lines)[N]) { return {name, figure_lines, N}; }

lines lines_of(figure f)
{
    switch (f) {
    case figure::motherstar: return of("마더스타", motherstar_lines);
    case figure::cracked_motherstar: return of("금이 간 마더스타", cracked_motherstar_lines);
    case figure::starhand: return of("스타핸드", starhand_lines);
    case figure::trangular: return of("트랭귤러", trangular_lines);
    case figure::rectangular: return of("렉탱귤러", rectangular_lines);
    case figure::dark_trangular: return of("암흑의 트랭귤러", dark_trangular_lines);
    case figure::pentakiller: return of("펜타킬러", pentakiller_lines);
    case figure::techcircle_face: return of("테크서클의 얼굴", techcircle_face_lines);
    case figure::techcircle_attack_face: return of("공격하는 테크서클의 얼굴", techcircle_attack_face_lines);
    case figure::ragniche_face: return of("라그니쳬의 얼굴", ragniche_face_lines);
    case figure::startled_ragniche_face: return of("놀란 라그니쳬의 얼굴", startled_ragniche_face_lines);
    case figure::euclitagoras_eyes: return of("유클리타고라스의 눈", euclitagoras_eyes_lines);
    case figure::infinity_trangular: return of("인피니티 트랭귤러", infinity_trangular_lines);
    case figure::broken_infinity_trangular: return of("부서진 인피니티 트랭귤러", broken_infinity_trangular_lines);
    }
    // Reached only by a value that is no enumerator: with a count of 0, show writes no line and
    // tells a length of 0.
    return {{}, nullptr, 0};
}

} // namespace

void show(figure f)
{
    const lines l = lines_of(f);
    std::size_t length = 0;
    // The 1 is the line break show adds to each line: rectangular's three lines of 7 give 3 * (7 +
    // 1) = 24.
    for (std::size_t i = 0; i < l.count; ++i) length += l.first[i].size() + 1;
    // Must come before the lines are written, since the length covers the output that follows; a
    // write in between would be counted as part of the figure.
    kit::tell(platform::event::kind::figure, l.name, length);
    // Each entry is a string_view, so this picks the text overload and does not recurse.
    for (std::size_t i = 0; i < l.count; ++i) show(l.first[i]);
}

} // namespace numeriad
