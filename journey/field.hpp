// The five field encounters of the first path, and what only they share.
#pragma once

#include "console/console.hpp"
#include "common/field.hpp"
#include "common/paused.hpp"

#include <string_view>

namespace numeriad {

// The five encounters, in the order the first path plays them. dap is the one answer that every sum
// problem of the first path reads into; it is never preset, so an entry that is not a number keeps the
// answer to the sum before it (or none at all, which loses).
verdict deathtrangular(answer& dap);
verdict chaosrectangular(answer& dap);
verdict darktrangular(answer& dap);
verdict flamepentakiller(answer& dap);
verdict graystarhand(answer& dap);

// A field defeat: both lines, each with a pause. The caller restarts the game.
inline verdict field_defeat(std::string_view first, std::string_view second)
{
    show_paused(first);
    show_paused(second);
    return verdict::lost;
}

// The defeat lines of both Trangulars.
inline constexpr std::string_view trangular_defeat = "당신은 트랭귤러에게 당했다!\n";
inline constexpr std::string_view driven_off_trangular = "필드에서 쫓겨났다.\n";

} // namespace numeriad
