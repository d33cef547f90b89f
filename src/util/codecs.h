// Transfer-encoding decoders: quoted-printable and base64. Malformed input never
// fails: undecodable quoted-printable is copied, undecodable base64 is skipped.
// Pure functions; any thread.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vondrel::util {

// Value of each byte in the base64 alphabet (A-Z, a-z, 0-9, '+', '/'), 255 for any
// other byte, '=' included.
const std::array<uint8_t, 256>& Base64Table();

// Quoted-printable: "=XX" with two capital hex digits becomes that byte; "=" with a
// line break after it (CR LF, or a bare LF) is a soft break and disappears; anything
// else, lower-case hex and underscores included, is copied.
std::string StrCodeQ(std::string_view text);
// Base64 in groups of four; a line break before a group is skipped, a group yields
// as many bytes as its leading valid characters allow, padding ends a group.
std::string StrCodeB(std::string_view text);

// The same decoders appending to out, for callers that reuse a buffer.
// underscoreIsSpace turns '_' into a space first, as encoded-words need.
void AppendQuotedPrintable(std::string& out, std::string_view text, bool underscoreIsSpace);
void AppendBase64(std::string& out, std::string_view text);

}  // namespace vondrel::util
