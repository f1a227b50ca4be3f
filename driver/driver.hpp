// The driver: the game script above the chapters, from the first prologue line to the exit.
#pragma once

namespace numeriad {

// Plays games until one of them ends, restarting in a loop.
void play();

} // namespace numeriad
