/*
 * Reads and writes a client's legal-entity text: entity lines grouped ten per entity, followed by
 * a number line naming the entity used in documents. ParseCompanyData splits the text and moves
 * the last line's number into CompanyData::number. The editing functions address line
 * entity*10+line and pad the vector to whole entities. ComposeCompanyData rebuilds the text with
 * CR LF breaks and the marker.
 */
#include "book/client_company.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vondrel::book {
namespace {

// The first run of digits in the text as a number (saturating); 0 for none.
int32_t FirstNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] < '0' || text[i] > '9')) ++i;
  int64_t n = 0;
  // The value is clamped to INT32_MAX after each digit, so a long run like "99999999999" gives
  // 2147483647. The int64 accumulator cannot overflow because n never exceeds INT32_MAX before the
  // multiply.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = std::min<int64_t>(n * 10 + (text[i] - '0'), INT32_MAX);
  return static_cast<int32_t>(n);
}

void FillToWholeEntities(CompanyData& data) {
  // Rounds the line count up to a multiple of ten: 13 lines become 20, 20 stay 20, and 0 stays 0.
  const size_t whole = (data.lines.size() + kCompanyEntityLines - 1) / kCompanyEntityLines * kCompanyEntityLines;
  data.lines.resize(whole);
}

}  // namespace

CompanyData ParseCompanyData(std::string_view text) {
  CompanyData out;
  size_t start = 0;
  // The loop ends at the text's end, so a final line break adds no empty line.
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    out.lines.emplace_back(text.substr(start, end - start));
    // A CR directly followed by LF is one break, so "a\r\nb" gives two lines rather than an empty
    // one between them.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  if (!out.lines.empty()) {
    // The last line is always taken as the number line and removed, marker or not. "Only
    // Ltd\r\nphone\r\nlast" keeps two lines and gets number 0.
    out.number = FirstNumber(out.lines.back());
    out.lines.pop_back();
  }
  return out;
}

std::string ComposeCompanyData(const CompanyData& data) {
  std::string out;
  for (const std::string& line : data.lines) out += line + "\r\n";
  out += kCompanyNumberMarker;
  out += std::to_string(data.number);
  return out;
}

int32_t CompanyEntityCount(const CompanyData& data) {
  // Same rounding as the padding, so 11 lines count as two entities.
  return static_cast<int32_t>((data.lines.size() + kCompanyEntityLines - 1) / kCompanyEntityLines);
}

std::string CompanyLineText(const CompanyData& data, int32_t entity, int line) {
  if (entity < 0 || line < 0 || line >= kCompanyEntityLines) return {};
  const size_t i = static_cast<size_t>(entity) * kCompanyEntityLines + static_cast<size_t>(line);
  // An index past the vector reads as empty, so an unpadded last entity shows blanks for its
  // missing lines.
  return i < data.lines.size() ? data.lines[i] : std::string();
}

void SetCompanyLine(CompanyData& data, int32_t entity, int line, std::string_view text) {
  if (entity < 0 || line < 0 || line >= kCompanyEntityLines) return;
  const size_t i = static_cast<size_t>(entity) * kCompanyEntityLines + static_cast<size_t>(line);
  if (i >= data.lines.size()) data.lines.resize(i + 1);
  FillToWholeEntities(data);
  data.lines[i] = text;
}

int32_t AddCompanyEntity(CompanyData& data, int32_t from) {
  FillToWholeEntities(data);
  // The count is taken after padding, so it is also the index the new entity gets.
  const int32_t number = CompanyEntityCount(data);
  // A `from` of -1 or past the last entity appends ten empty lines instead of a copy.
  const bool copy = from >= 0 && from < number;
  for (int k = 0; k < kCompanyEntityLines; ++k)
    data.lines.push_back(copy ? data.lines[static_cast<size_t>(from) * kCompanyEntityLines + k] : std::string());
  return number;
}

void RemoveCompanyEntity(CompanyData& data, int32_t entity) {
  // An out-of-range entity is a no-op. Padding before the erase guarantees the last entity has ten
  // lines to remove.
  if (entity < 0 || entity >= CompanyEntityCount(data)) return;
  FillToWholeEntities(data);
  const auto first = data.lines.begin() + static_cast<std::ptrdiff_t>(entity) * kCompanyEntityLines;
  data.lines.erase(first, first + kCompanyEntityLines);
}

CompanyMarkerSplit SplitAtCompanyMarker(std::string_view text) {
  CompanyMarkerSplit out;
  const size_t at = text.find(kCompanyNumberMarker);
  if (at == std::string_view::npos) {
    out.before = text;
    return out;
  }
  out.before = text.substr(0, at);
  // Only the 20 characters after the marker are searched, so a number further away reads as 0.
  out.number = FirstNumber(text.substr(at + kCompanyNumberMarker.size(), 20));
  return out;
}

}  // namespace vondrel::book
