// Building test files: gzip-compressed bytes and files dated on a given day.
#pragma once
#include <string>

namespace vondrel::testing {

// `text` as one gzip member.
std::string GzipBytes(const std::string& text);
// Writes the file and sets its modification time to noon (UTC) of the day.
void WriteDated(const std::string& path, const std::string& bytes, int year, int month, int day);

}  // namespace vondrel::testing
