// The two endings that the temple battle shows, and the close they share with the temple death.
#pragma once

namespace numeriad {

// The mercy ending and the kill ending.
void zabiend();
void killend();

// "End", "Of" and "Numeriad", each followed by a pause: the close of both endings and of the temple death.
void end_of_numeriad();

} // namespace numeriad
