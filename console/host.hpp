// What the kit tells its host beside the bytes, for the kit's own files.
#pragma once

#include "console/platform.hpp"

#include <cstddef>
#include <string_view>

namespace numeriad::kit {

// Tells the host what happens now, after the output held so far; length is the bytes of output that come
// next and are what it stands for (a figure's lines).
void tell(platform::event::kind what, std::string_view text = {}, std::size_t length = 0);

} // namespace numeriad::kit
