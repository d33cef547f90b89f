/*
 * Turns a cp1251 mail body into RTF text and writes it to disk under a ".doc" name.
 * WriteBodyDocument makes the folder, builds the path, calls BodyToRtf and writes the result as
 * raw bytes.
 */
#include "mail/compose/body_document.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "util/cp1251.h"

namespace vondrel::mail {

std::string BodyToRtf(std::string_view body) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Times New Roman;}}\\f0\\fs24 ";
  // Only an estimate of the final size: one escaped byte can take four output bytes.
  out.reserve(out.size() + body.size() * 2 + 8);
  for (size_t i = 0; i < body.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(body[i]);
    if (c == '\r' || c == '\n') {
      out += "\\par\r\n";
      // A CR LF or LF CR pair makes one paragraph, but "\r\r" makes two. For example, "a\r\nb"
      // gives "a\par\r\nb".
      if (i + 1 < body.size() && (body[i + 1] == '\r' || body[i + 1] == '\n') && body[i + 1] != body[i]) ++i;
    } else if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 128) {
      char hex[8];
      // Byte 0xE0 becomes the four characters \'e0, which fit in the 8-byte buffer along with the
      // terminator.
      std::snprintf(hex, sizeof hex, "\\'%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += "}";
  return out;
}

util::Status WriteBodyDocument(std::string_view body, const std::string& folder, std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The name is appended as it is, so the folder must already end with a separator.
  path = folder + util::Cp1251ToUtf8(RU("письмо.doc"));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string rtf = BodyToRtf(body);
  out.write(rtf.data(), static_cast<std::streamsize>(rtf.size()));
  out.close();
  // The stream state is checked after close, so a failed open, write or close all lead to this
  // error.
  if (!out) return util::Status::Fail("cannot write " + util::Utf8ToCp1251(path));
  return {};
}

}  // namespace vondrel::mail
