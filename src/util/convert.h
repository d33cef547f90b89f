// Tolerant text-to-number conversions with fixed error values. They never
// throw; an empty text is invalid. Pure functions (StrToFloatE reads
// decimalSeparator); any thread.
//
// A valid integer text: optional leading blanks, an optional sign, then
// decimal digits, or "$" (or "0x") and hexadecimal digits; nothing after the
// digits. A decimal value must fit in a 32-bit signed integer; a hexadecimal
// one in 32 bits (it wraps, $FFFFFFFF is -1).
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace vondrel::util {

// The integer of a valid text, or nothing.
std::optional<int32_t> TryStrToInt(std::string_view text);

// The integer, or 0 when invalid.
int32_t StrToIntE(std::string_view text);
// The integer, or -1 when invalid.
int32_t StrToIntE2(std::string_view text);
// The integer, or 1000 (the "unknown time difference") when invalid.
int32_t StrToIntEZ(std::string_view text);
// The integer limited to at most 255 (no lower limit: "-5" gives -5), or 0 when invalid.
int32_t StrToIntEB(std::string_view text);

// The number rounded to a 4-byte float, or 0 when invalid. The first ',' is
// read as '.' when decimalSeparator is not ',', the first '.' as ',' when it
// is; the text is then read with decimalSeparator as the only separator
// (optional blanks around it, sign, digits, fraction, exponent e/E).
// A value beyond the float range is invalid.
float StrToFloatE(std::string_view text);

}  // namespace vondrel::util
