// The step every scene and the driver are written in beside the kit's own: a text or a figure, then a wait.
#pragma once

#include "console/console.hpp"

#include <string_view>

namespace numeriad {

// Shows the text (or the figure) and waits for one key. Inline, as show is: most texts are of a length
// known where they are shown.
inline void show_paused(std::string_view text)
{
    show(text);
    pause();
}

inline void show_paused(figure f)
{
    show(f);
    pause();
}

} // namespace numeriad
