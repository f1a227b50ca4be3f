// The Techcircle finale: the first sum, the circling and dimension passes, the win and the defeat.
#include "tests/finales_expect.hpp"
#include "tests/transcripts.hpp"
#include "tests/scripted.hpp"

#include "common/scenes.hpp"

#include <string>
#include <vector>

namespace numeriad {
namespace {

using namespace expected::techcircle_finale;
using expected::pauses_in;

const finale finales[] = {
    {"the shortest win",
     entered::right,
     {{'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'d', entered::right, "1"}},
     outcome::temple_loop},
    {"choices other than 1 repeat a pass of the same kind",
     entered::right,
     {{'c', entered::right, "0"},
      {'c', entered::right, "1"},
      {'c', entered::right, "2"},
      {'c', entered::right, "1"},
      {'c', entered::right, "-1"},
      {'c', entered::right, "mercy"}, // not a number: the choice before it, -1, stands
      {'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'d', entered::right, "0"},
      {'d', entered::right, "2"},
      {'d', entered::right, "1"}},
     outcome::temple_loop},
    {"a wrong first sum", entered::off_by_one, {}, outcome::restart_game},
    {"a first sum that is not a number", entered::not_a_number, {}, outcome::restart_game},
    {"a wrong circling product",
     entered::right,
     {{'c', entered::right, "1"}, {'c', entered::right, "0"}, {'c', entered::off_by_one, ""}},
     outcome::restart_game},
    {"a wrong dimension product",
     entered::right,
     {{'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'c', entered::right, "1"},
      {'d', entered::right, "0"},
      {'d', entered::off_by_one, ""}},
     outcome::restart_game},
};

TEST(Techcircle, EveryWayTheFinaleIsLeft)
{
    for (const finale& f : finales) {
        scripted::known_rand after_corridor(scripted::default_clock);
        after_corridor.roll(50);
        const script s = played(f, after_corridor);
        scripted::begin(scripted::enters(static_cast<int>(pauses_in(s.transcript))), s.lines);
        // The game was seeded before the corridor's roll; the finale goes on from there without a
        // reseed of its own, whatever the clock says by now.
        reseed();
        roll(50);
        scripted::set_clock(scripted::default_clock + 7);
        outcome left = outcome::go_on;
        ASSERT_TRUE(scripted::finishes([&] { left = techcircle(); })) << f.name;
        EXPECT_EQ(left, f.leaves) << f.name;
        EXPECT_TRUE(scripted::same_text(s.transcript, scripted::transcript())) << f.name;
        EXPECT_EQ(scripted::keys_left(), 0u) << f.name;
        EXPECT_EQ(scripted::lines_left(), 0u) << f.name;
    }
}

} // namespace
} // namespace numeriad
