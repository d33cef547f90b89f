/*
 * Fills the OrderParser dictionary, indexed by parsed code, from a notification body or from one
 * delimited export line, then normalises names, addresses and source-specific fields. ParseMail
 * and ParseLine both clear the dictionary, fill it (labels through LabelsIn, or columns through
 * GetUD), run Normalise, and report whether the name entry survives DeleteSEChar as non-empty. A
 * header line read by GetUD sets the column mapping that later data lines use; before any header
 * is recognised, a data line stores nothing. Values reach the dictionary through Set, which drops
 * codes outside 1..kParsedCodes and cuts text at kMaxParsedText. The free functions read dates and
 * numbers, giving 0 on unreadable input.
 */
#include "book/order_import/order_parse.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "util/convert.h"
#include "util/dates.h"
#include "util/text.h"

namespace vondrel::book {
namespace {

constexpr std::string_view kTextEntry = "*** Text Database Entry ***";
constexpr std::string_view kPurchaser = "*** Purchaser Information ***";
constexpr std::string_view kShipping = "*** Shipping Info ***";
// Block ends a section at this empty line, so bodies need CR LF line ends, as CrLfLines produces.
constexpr std::string_view kEmptyLine = "\r\n\r\n";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text after `marker` up to the next empty line; "" when the marker
// does not occur.
std::string_view Block(std::string_view body, std::string_view marker, bool* found) {
  const size_t p = body.find(marker);
  *found = p != std::string_view::npos;
  if (!*found) return {};
  std::string_view rest = body.substr(p + marker.size());
  // With no empty line after the marker, the block runs to the end of the body.
  const size_t end = rest.find(kEmptyLine);
  return end == std::string_view::npos ? rest : rest.substr(0, end);
}

// The next line of `text` from `at` (line ends skipped first); `at` moves
// past it.
std::string_view NextLine(std::string_view text, size_t& at) {
  while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) ++at;
  // Line ends are skipped first, so blank lines are passed over and "" comes back only at the end
  // of the text.
  const size_t start = at;
  while (at < text.size() && text[at] != '\r' && text[at] != '\n') ++at;
  return text.substr(start, at - start);
}

// Filters for LabelsIn: inside the purchaser block only PurchaserCode's codes are looked up,
// inside the shipping block only ShippingCode's; AnyCode passes every code.
bool PurchaserCode(int c) { return (c >= 1 && c <= 5) || (c >= 13 && c <= 18) || c == 48 || c == 49; }
bool ShippingCode(int c) { return (c >= 31 && c <= 41) || c == 80 || c == 81; }
bool AnyCode(int) { return true; }

// a + " " + b without spaces at the ends.
std::string Joined(std::string_view a, std::string_view b) {
  // Example: "" and "Smith" give " Smith", trimmed to "Smith"; two empty parts give " ", which has
  // no non-space and returns "". Only spaces are trimmed.
  std::string s = std::string(a) + " " + std::string(b);
  size_t from = s.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

// Unlike Joined, every character up to and including space (tabs, CR, LF) is cut at both ends.
std::string TrimSpaces(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// Digits and separators read as one number: thousands commas dropped when a
// full stop is there too, surplus separators at the end dropped.
float ReadNumberRun(std::string run) {
  // Example: "1,234.50" loses its comma and reads 1234.5; "12." loses the trailing stop; a run of
  // only separators becomes empty and gives 0.
  if (run.find('.') != std::string::npos) std::erase(run, ',');
  while (!run.empty() && (run.back() == '.' || run.back() == ',')) run.pop_back();
  return run.empty() ? 0.0f : util::StrToFloatE(run);
}

int TwoDigits(std::string_view s, size_t at) {
  // -1 for a short or unreadable field falls outside every ValidDate range, so the whole date
  // reads as 0.
  if (at + 2 > s.size()) return -1;
  const std::optional<int32_t> v = util::TryStrToInt(s.substr(at, 2));
  return v ? *v : -1;
}

// 0 doubles as "no date": any part out of range, including a day past DaysInMonth, gives 0.
double ValidDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || day > util::DaysInMonth(year, month))
    return 0;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return 0;
  return util::EncodeDateTime(year, month, day, hour, minute, second);
}

// Anything other than four digits gives -1, which ValidDate rejects as below 1900.
int Year(std::string_view s, size_t at) {
  if (at + 4 > s.size()) return -1;
  for (size_t i = at; i < at + 4; ++i)
    if (!IsDigit(s[i])) return -1;
  return util::StrToIntE(s.substr(at, 4));
}

}  // namespace

void OrderParser::Clear() {
  // Only the values are emptied; the column mapping, its source and first key stay for later
  // lines.
  for (std::string& s : dict_) s.clear();
}

void OrderParser::Set(int code, std::string value) {
  // Out-of-range codes are ignored, so slot 0 is never written here.
  if (code < 1 || code > kParsedCodes) return;
  if (value.size() > kMaxParsedText) value.resize(kMaxParsedText);
  dict_[static_cast<size_t>(code)] = std::move(value);
}

void OrderParser::LabelsIn(std::string_view text, int source, bool (*which)(int code), bool onlyNonEmpty,
                           bool untrimmedCompany) {
  // `source` indexes defs_ unchecked; ParseMail checks its range before calling. Later calls
  // overwrite earlier values for the same code; with onlyNonEmpty an empty match leaves the
  // earlier value in place.
  const TParseOrderD& d = defs_[static_cast<size_t>(source)];
  for (int code = 1; code <= kParsedCodes; ++code) {
    const TParseData& l = d.labels[static_cast<size_t>(code)];
    if (l.label.empty() || !which(code)) continue;
    std::string v = util::ParseString(text, l.label, l.terminator, !(untrimmedCompany && code == kCodeCompany));
    if (onlyNonEmpty && v.empty()) continue;
    Set(code, std::move(v));
  }
}

bool OrderParser::ParseMail(std::string_view body, int source) {
  Clear();
  if (source < 1 || source > kOrderSourceCount) return false;
  // For source 3 an embedded export header and data line go in first; the data line is read only
  // when GetUD recognises the header. Whole-body labels then fill only non-empty matches so they
  // do not blank those fields, and the purchaser and shipping blocks overwrite their own codes
  // last, empty or not.
  if (source == 3) {
    if (const size_t p = body.find(kTextEntry); p != std::string_view::npos) {
      const std::string_view rest = body.substr(p + kTextEntry.size());
      size_t at = 0;
      const std::string_view header = NextLine(rest, at);
      if (GetUD(header, true, true) != 0) GetUD(NextLine(rest, at), false, true);
    }
    LabelsIn(body, source, AnyCode, true, false);
    bool found = false;
    const std::string_view purchaser = Block(body, kPurchaser, &found);
    if (found) LabelsIn(purchaser, source, PurchaserCode, false, false);
    const std::string_view shipping = Block(body, kShipping, &found);
    if (found) LabelsIn(shipping, source, ShippingCode, false, false);
  } else {
    // Sources 1 and 2 keep the company as it stands.
    LabelsIn(body, source, AnyCode, false, source != 4);
  }
  Normalise(source);
  return !util::DeleteSEChar(dict_[kCodeName]).empty();
}

bool OrderParser::ParseLine(std::string_view line, int source) {
  Clear();
  // Splitting uses the mapping from the last recognised header; `source` only steers Normalise.
  GetUD(line, false, true);
  Normalise(source);
  return !util::DeleteSEChar(dict_[kCodeName]).empty();
}

int OrderParser::GetUD(std::string_view line, bool isHeader, bool trim) {
  const std::vector<std::string_view> parts = SplitExportLine(line);
  std::vector<std::string> fields;
  fields.reserve(parts.size());
  for (std::string_view f : parts) fields.push_back(trim ? util::DeleteSEChar(f) : std::string(f));
  if (!isHeader) {
    // Fields beyond the mapping are dropped and codes without a field stay empty: mapping {1, 5}
    // with "a|b|c" stores code 1 = a and code 5 = b.
    const size_t n = std::min(fields.size(), columns_.size());
    for (size_t i = 0; i < n; ++i) Set(columns_[i], std::move(fields[i]));
    return 0;
  }
  // An empty header returns 0 and keeps the current mapping.
  if (fields.empty()) return 0;
  // Source 3 is tried before 4; a header counts only when every field equals some key of that
  // source, otherwise the earlier mapping stays.
  for (int source : {3, 4}) {
    const auto& keys = defs_[static_cast<size_t>(source)].keys;
    std::vector<int> columns;
    for (const std::string& f : fields) {
      int code = 0;
      // With duplicate keys the lowest code wins.
      for (int c = 1; c <= kParsedCodes && code == 0; ++c)
        if (!keys[static_cast<size_t>(c)].empty() && keys[static_cast<size_t>(c)] == f) code = c;
      if (code == 0) break;
      columns.push_back(code);
    }
    if (columns.size() != fields.size()) continue;
    columns_ = std::move(columns);
    mappingSource_ = source;
    firstKey_ = fields.front();
    return source;
  }
  return 0;
}

void OrderParser::Normalise(int source) {
  ParsedOrder& d = dict_;
  // First and last names are normalised before source 3 joins them into the full names.
  d[kCodeFirstName] = NameNormal(d[kCodeFirstName]);
  d[kCodeLastName] = NameNormal(d[kCodeLastName]);
  if (source == 3) {
    d[kCodeAddress] = Joined(d[kCodeAddress1], d[kCodeAddress2]);
    d[kCodeName] = Joined(d[kCodeFirstName], d[kCodeLastName]);
    d[kCodeShipAddress] = Joined(d[kCodeShipAddress1], d[kCodeShipAddress2]);
    d[kCodeShipName] = Joined(d[kCodeShipFirstName], d[kCodeShipLastName]);
    std::string& affiliate = d[kCodeAffiliate];
    // Example: "Shop (123)" with no affiliate id sets the id to "123" and the affiliate to "Shop";
    // without ")" the id takes the rest of the text.
    if (const size_t open = affiliate.find('('); open != std::string::npos) {
      if (d[kCodeAffiliateId].empty()) {
        const size_t close = affiliate.find(')', open + 1);
        d[kCodeAffiliateId] =
            TrimSpaces(affiliate.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
      }
      affiliate = TrimSpaces(affiliate.substr(0, open));
    }
    // Single RegNow letters become words; for example "L" becomes "PayPal".
    for (int code : {kCodePaymentChannel, kCodeReceivedVia, kCodeDeliveryPayment}) d[code] = SToFull(d[code], 3, 1);
    d[kCodeState] = SToFull(d[kCodeState], 3, 2);
    if (d[kCodeReferrer] == "Unknown") d[kCodeReferrer].clear();
  } else if (source == 4) {
    std::string a = d[kCodeAddress1];
    if (!d[kCodeAddress2].empty()) a += " " + d[kCodeAddress2];
    if (!d[kCodeAddress3].empty()) a += " " + d[kCodeAddress3];
    d[kCodeAddress] = std::move(a);
  }
  d[kCodeName] = NameNormal(d[kCodeName]);
  d[kCodeCity] = NameNormal(d[kCodeCity]);
  d[kCodeAddress] = AddressNormal(d[kCodeAddress]);
  // Joining parts can exceed the limit Set kept, so every value is cut again.
  for (std::string& s : d)
    if (s.size() > kMaxParsedText) s.resize(kMaxParsedText);
}

std::vector<std::string_view> SplitExportLine(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    // Quotes stay in the fields: `"a","b"|c` gives `"a"`, `"b"` and `c`; a comma not followed by a
    // quote is kept inside its field. An empty line gives no fields.
    const bool separator = line[i] == '|' || (line[i] == ',' && i + 1 < line.size() && line[i + 1] == '"');
    if (!separator) continue;
    fields.push_back(line.substr(start, i - start));
    start = i + 1;
  }
  if (start < line.size()) fields.push_back(line.substr(start));
  return fields;
}

std::string SToFull(const std::string& text, int source, int what) {
  // Only a one-letter text from source 3 is looked up; an unlisted letter comes back unchanged,
  // and "U" as a method becomes "".
  if (source != 3 || text.size() != 1) return text;
  static constexpr struct {
    char letter;
    const char* full;
  } kMethods[] = {{'C', "Credit"}, {'I', "Wire"},  {'L', "PayPal"},      {'K', "Check"}, {'W', "Web"},
                  {'P', "Phone"},  {'M', "Postal Mail"}, {'F', "Fax"}, {'U', ""}},
    kStates[] = {{'C', "Completed"},        {'N', "New Order"}, {'I', "Billing Page"}, {'P', "Confirmation"},
                 {'W', "Awaiting Payment"}, {'X', "Canceled"},  {'F', "Failed"},       {'R', "Refunded"}};
  if (what == 1) {
    for (const auto& m : kMethods)
      if (m.letter == text[0]) return m.full;
  } else if (what == 2) {
    for (const auto& s : kStates)
      if (s.letter == text[0]) return s.full;
  }
  return text;
}

std::string NameNormal(std::string_view text) { return util::NormalizeName(text, true); }
std::string AddressNormal(std::string_view text) { return util::NormalizeName(text, false); }

double ReadLongDate(std::string_view s) {
  // "Wed Jan 02 15:04:05 2008" has 24 characters: month at 4-6, day at 8-9, hour, minute and
  // second at 11, 14 and 17, year at 20.
  if (s.size() < 24) return 0;
  int month = 0;
  for (int m = 1; m <= 12 && month == 0; ++m)
    if (s.substr(4, 3) == util::MonthAbbrevEn(m)) month = m;
  if (month == 0) return 0;
  const std::string_view dayText = s.substr(8, 2);
  const std::optional<int32_t> day = util::TryStrToInt(dayText);
  if (!day || s[13] != ':' || s[16] != ':') return 0;
  return ValidDate(Year(s, 20), month, *day, TwoDigits(s, 11), TwoDigits(s, 14), TwoDigits(s, 17));
}

double ReadSlashDate(std::string_view s) {
  if (s.size() < 10) return 0;
  // The slash positions are not checked; only the digit pairs and the year are read.
  return ValidDate(Year(s, 6), TwoDigits(s, 0), TwoDigits(s, 3));
}

float NumberIn(std::string_view text) { return ReadNumberRun(util::ParseNumber(text, false)); }

float FirstNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && !IsDigit(text[i])) ++i;
  if (i == text.size()) return 0;
  // A minus counts only directly before the first digit: "Total: -1,234.50" gives -1234.5.
  const bool negative = i > 0 && text[i - 1] == '-';
  std::string run = negative ? "-" : "";
  while (i < text.size() && (IsDigit(text[i]) || text[i] == '.' || text[i] == ',')) run += text[i++];
  return ReadNumberRun(std::move(run));
}

int32_t FirstWholeNumber(std::string_view text, size_t* end) {
  size_t i = 0;
  while (i < text.size() && !IsDigit(text[i])) ++i;
  int64_t v = 0;
  const size_t start = i;
  while (i < text.size() && IsDigit(text[i])) {
    // Values are held at INT32_MAX instead of overflowing, and a sign is ignored: "abc 42x" gives
    // 42 with end 6, "none" gives 0 with end npos.
    v = std::min<int64_t>(v * 10 + (text[i] - '0'), INT32_MAX);
    ++i;
  }
  if (end) *end = i == start ? std::string_view::npos : i;
  return static_cast<int32_t>(v);
}

std::string CrLfLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    // An LF already preceded by CR is left alone, so CR LF text passes unchanged; a lone CR is not
    // touched.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace vondrel::book
