// A text or a figure, then a wait.
#include "common/paused.hpp"

namespace numeriad {

void show_paused(std::string_view text)
{
    show(text);
    pause();
}

void show_paused(figure f)
{
    show(f);
    pause();
}

} // namespace numeriad
