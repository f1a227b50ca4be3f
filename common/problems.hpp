// The problems over three or four operands that the MOTHERSTAR boss fight and the temple battle pose.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace numeriad {

// One problem: its operands, each roll(modulus) + offset and drawn in order, the format that prints
// them, and the operators between them, worked out from left to right. Every product stands before the
// sums and differences, so left to right is also the usual order of operations.
struct problem {
    std::array<std::int32_t, 4> moduli; // one for each operand; the problem has one more operand than operators
    std::int32_t offset;
    std::string_view format;
    std::string_view operators; // '+', '-' or '*' between each two operands
};

// Draws the operands, prints the problem and gives back its right result, in signed 32-bit arithmetic.
std::int32_t posed(const problem& p);

} // namespace numeriad
