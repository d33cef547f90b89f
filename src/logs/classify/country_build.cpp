/*
 * Turns the text country list and the IPv4 and IPv6 range tables into the binary table files. Each
 * input is read whole, split into lines by ForEachLine and into fields by NextField. ParseRanges
 * checks every range line and turns its code into an index in the code-sorted country list by
 * binary search. BuildCountryDat parses the names before the ranges because the ranges need the
 * list, saves country.dat, and only then tries the optional IPv6 input and the file beside the
 * output.
 */
#include "logs/classify/country_build.h"

#include <algorithm>

#include "logs/classify/country_file.h"
#include "store/file_io.h"

namespace vondrel::logs {
namespace {

// Calls f(line) for each line, without its "\r\n" or "\n" ending.
template <typename F>
void ForEachLine(std::string_view text, F f) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A false return from f stops the walk; ParseRanges uses this to stop at the first bad line.
    if (!f(line)) return;
    // A last line without a line end is still passed to f once before the walk ends.
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

// The next ","-separated field with surrounding blanks and every '"' removed.
std::string_view NextField(std::string_view& line, std::string& buf) {
  size_t end = line.find(',');
  std::string_view raw = line.substr(0, end);
  // The field is cut from the front of line, so repeated calls walk the columns; once line is
  // empty, every further call yields an empty field.
  line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
  buf.clear();
  for (char c : raw) if (c != '"') buf += c;
  // The returned view points into buf, so it stays valid only until the next call that uses the
  // same buf.
  std::string_view f = buf;
  while (!f.empty() && (f.front() == ' ' || f.front() == '\t')) f.remove_prefix(1);
  while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.remove_suffix(1);
  return f;
}

bool ParseU32(std::string_view s, uint32_t& v) {
  // Ten digits always fit in 64 bits, so the sum cannot overflow before the range check;
  // 4294967296 has ten digits and is refused by that check.
  if (s.empty() || s.size() > 10) return false;
  uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + uint64_t(c - '0');
  }
  if (n > 0xFFFFFFFFu) return false;
  v = static_cast<uint32_t>(n);
  return true;
}

uint8_t CountryOfCode(const std::vector<TCountryD>& countries, std::string_view code) {
  auto it = std::lower_bound(countries.begin(), countries.end(), code,
                             [](const TCountryD& c, std::string_view k) { return c.code < k; });
  // Indexes of 255 and above are refused because 255 means unknown, so a code sorted that far
  // reads as unknown.
  if (it != countries.end() && it->code == code && it - countries.begin() < kUnknownCountry)
    return static_cast<uint8_t>(it - countries.begin());
  return kUnknownCountry;
}

// Reads the range lines of a range text; `read` parses from and to of one
// line and returns false for bad numbers.
template <typename Range, typename Read>
std::string ParseRanges(std::string_view text, const std::vector<TCountryD>& countries,
                        std::vector<Range>& ranges, Read read) {
  ranges.clear();
  std::string error, buf;
  size_t lineNo = 0;
  ForEachLine(text, [&](std::string_view line) {
    ++lineNo;
    // Blank lines are skipped but still counted, so the line numbers in errors match the file.
    if (line.find_first_not_of(" \t") == std::string_view::npos) return true;
    Range r;
    if (!read(line, buf, r)) {
      error = "line " + std::to_string(lineNo) + ": bad range numbers";
      return false;
    }
    if (r.from > r.to) {
      error = "line " + std::to_string(lineNo) + ": range ends before it starts";
      return false;
    }
    // Each range must start above the previous end, which the lookup's binary search relies on; an
    // equal value counts as overlap, as in 1-10 followed by 10-20.
    if (!ranges.empty() && r.from <= ranges.back().to) {
      error = "line " + std::to_string(lineNo) + ": range not above the previous line's range";
      return false;
    }
    // The code is the field after to; a missing or unknown code gives 255 instead of an error.
    r.country = CountryOfCode(countries, NextField(line, buf));
    ranges.push_back(r);
    return true;
  });
  // On error no ranges are kept, so the caller never gets a half-read table.
  if (!error.empty()) ranges.clear();
  return error;
}

std::string InFolder(const std::string& folder, const char* name) {
  // An empty folder gives the bare name, which is relative to the working directory.
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

std::vector<TCountryD> ParseCountryNames(std::string_view text) {
  std::vector<TCountryD> list;
  bool header = true;
  std::string clean;
  ForEachLine(text, [&](std::string_view line) {
    // The first line is always taken as a header and dropped, whatever it holds.
    if (header) { header = false; return true; }
    clean.clear();
    // Quotes are removed before splitting, so doubled quotes inside a field disappear as well.
    for (char c : line) if (c != '"') clean += c;
    TCountryD c;
    std::string_view rest = clean;
    // Only columns 1 to 8 are read; extra columns are ignored, and a line too short to reach
    // column 7 has no code and is dropped below.
    for (int column = 1; column <= 8; ++column) {
      size_t end = rest.find(';');
      std::string_view field = rest.substr(0, end);
      if (column == 2) c.name = field;
      else if (column == 4) c.fullName = field;
      else if (column == 7) c.code = field;
      else if (column == 8) c.code3 = field;
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
    if (!c.code.empty()) list.push_back(std::move(c));
    return true;
  });
  // The stable sort keeps file order among equal codes, and CountryOfCode's lower_bound then finds
  // the first of them.
  std::stable_sort(list.begin(), list.end(),
                   [](const TCountryD& a, const TCountryD& b) { return a.code < b.code; });
  // The cut comes after sorting, so the 256 countries kept are those with the lowest codes.
  if (list.size() > 256) list.resize(256);
  return list;
}

std::string ParseIpToCountry(std::string_view text, const std::vector<TCountryD>& countries,
                             std::vector<TCountry>& ranges) {
  return ParseRanges(text, countries, ranges, [](std::string_view& line, std::string& buf, TCountry& r) {
    return ParseU32(NextField(line, buf), r.from) && ParseU32(NextField(line, buf), r.to);
  });
}

std::string ParseIp6ToCountry(std::string_view text, const std::vector<TCountryD>& countries,
                              std::vector<TCountry6>& ranges) {
  return ParseRanges(text, countries, ranges, [](std::string_view& line, std::string& buf, TCountry6& r) {
    return StrToIP6(NextField(line, buf), r.from) && StrToIP6(NextField(line, buf), r.to);
  });
}

CountryBuild BuildCountryDat(const std::string& inputFolder, const std::string& outputPath) {
  CountryBuild b;
  std::string namesPath = InFolder(inputFolder, "country-name.txt");
  std::string rangesPath = InFolder(inputFolder, "ip-to-country.csv");
  std::string names, csv;
  // Both inputs are read before either is parsed, so a missing file is reported ahead of any
  // content error.
  for (auto [path, bytes] : {std::pair{&namesPath, &names}, std::pair{&rangesPath, &csv}}) {
    std::string err = ReadFileBytes(*path, *bytes);
    if (!err.empty()) {
      b.error = "Cannot open " + err;
      return b;
    }
  }
  CountryTable table;
  table.countries = ParseCountryNames(names);
  names = std::string();
  if (table.countries.empty()) {
    b.error = namesPath + ": no country with a code";
    return b;
  }
  std::string err = ParseIpToCountry(csv, table.countries, table.ranges);
  if (!err.empty()) {
    b.error = rangesPath + ", " + err;
    return b;
  }
  csv = std::string();
  // country.dat is saved before the IPv6 input is looked at, so an IPv6 error returns with a new
  // country.dat, filled counts and built6 false.
  err = SaveCountryDat(outputPath, table);
  if (!err.empty()) {
    b.error = "Cannot write " + err;
    return b;
  }
  b.countries = table.countries.size();
  b.ranges = table.ranges.size();
  // The IPv6 ranges, when the folder has them.
  const std::string ranges6Path = InFolder(inputFolder, "ip6-to-country.csv");
  // A missing IPv6 input is not an error; the build ends with built6 false.
  if (!store::FileExists(ranges6Path)) return b;
  err = ReadFileBytes(ranges6Path, csv);
  if (!err.empty()) {
    b.error = "Cannot open " + err;
    return b;
  }
  err = ParseIp6ToCountry(csv, table.countries, table.ranges6);
  if (!err.empty()) {
    b.error = ranges6Path + ", " + err;
    return b;
  }
  const std::string output6 = Country6PathBeside(outputPath);
  err = SaveCountry6Dat(output6, table);
  if (!err.empty()) {
    b.error = "Cannot write " + err;
    return b;
  }
  b.ranges6 = table.ranges6.size();
  b.built6 = true;
  return b;
}

}  // namespace vondrel::logs
