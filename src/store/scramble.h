// Scrambled texts: log-ins and passwords kept out of plain view in the Data
// file. Each plain byte b becomes c = b XOR (second-lowest byte of s), written
// as two upper-case hex digits; then s := ((s + c) * kScrambleMultiplier +
// kScrambleAddend) mod kScrambleModulus, starting from kScrambleSeed.
// s < 32749 and c < 256, so (s + c) * multiplier + addend stays below
// 1.6e9: inside 32-bit signed arithmetic. Pure functions; any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vondrel::store {

constexpr int32_t kScrambleSeed = 4711;
constexpr int32_t kScrambleMultiplier = 48271;
constexpr int32_t kScrambleAddend = 12345;
constexpr int32_t kScrambleModulus = 32749;

// Plain text -> hex form (twice as long). Only the first 32,767 plain bytes
// are taken so that the result fits one stored text.
std::string Scramble(std::string_view plain);
// Hex form -> plain text. Reading stops at the first pair that is not two
// hex digits (either case) and at a lone last digit: a damaged text yields
// the plain bytes before the damage.
std::string Unscramble(std::string_view hex);

}  // namespace vondrel::store
