/*
 * Reads and writes the country tables used to classify addresses: country.dat holds the country
 * list and the IPv4 ranges, and country6.dat beside it holds IPv6 ranges with a country list of
 * its own. ReadCountries and WriteCountries handle the list that opens both files. LoadCountryDat
 * reads country.dat first, because ParseCountry6Dat maps its own country numbers onto the list
 * that the first parse filled in. The Encode functions build the bytes that the Save functions
 * write. InstallCountryDat copies missing files from the program folder into the data folder at
 * start-up.
 */
#include "logs/classify/country_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "store/codec.h"
#include "store/file_io.h"
#include "util/files.h"

namespace vondrel::logs {
namespace {

// Joins with "/" only when one is missing, e.g. "data" + "x" gives "data/x", "data/" gives
// "data/x", and "" gives "x".
std::string InFolder(const std::string& folder, const char* name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Bytes per IPv4 range: from (4) + to (4) + country (1).
constexpr size_t kRangeBytes = 9;
// Bytes per IPv6 range: from (16) + to (16) + country (1).
constexpr size_t kRange6Bytes = 33;

// Reads the country list that opens both files into `countries`.
void ReadCountries(store::Reader& in, bool fullCountryName, std::vector<TCountryD>& countries) {
  // The byte holds the highest index, so the count is 1..256, e.g. 0 means one country and 255
  // means 256.
  size_t count = size_t(in.Byte()) + 1;
  for (size_t i = 0; i < count && in.ok(); ++i) {
    TCountryD c;
    in.Text(c.code);
    in.Text(c.code3);
    in.Text(c.fullName);
    in.Text(c.name);
    // A country cut short by the end of the bytes is dropped rather than kept half-read.
    if (!in.ok()) break;
    if (fullCountryName) c.name = c.fullName;
    countries.push_back(std::move(c));
  }
}

void WriteCountries(store::Writer& out, const std::vector<TCountryD>& countries) {
  // Callers allow only 1..256 countries, so the highest index fits a byte, e.g. 256 countries
  // write 255.
  out.Byte(static_cast<uint8_t>(countries.size() - 1));
  for (const TCountryD& c : countries) {
    out.Text(c.code);
    out.Text(c.code3);
    out.Text(c.fullName);
    out.Text(c.name);
  }
}

uint64_t ReadBig64(store::Reader& in) {
  uint64_t v = 0;
  // Most significant byte first, e.g. bytes 00 … 00 01 give 1.
  for (int i = 0; i < 8; ++i) v = v << 8 | in.Byte();
  return v;
}

void WriteBig64(store::Writer& out, uint64_t v) {
  for (int shift = 56; shift >= 0; shift -= 8) out.Byte(static_cast<uint8_t>(v >> shift));
}

CountryInstall InstallOne(const std::string& dataFolder, const std::string& programFolder, const char* name) {
  std::string target = InFolder(dataFolder, name);
  // The data folder's own file wins, so the source is not even looked at.
  if (store::FileExists(target)) return CountryInstall::AlreadyPresent;
  std::string source = InFolder(programFolder, name);
  if (!store::FileExists(source)) return CountryInstall::NoSource;
  std::string bytes;
  if (!ReadFileBytes(source, bytes).empty()) return CountryInstall::Failed;
  return util::SaveTxtFile(target, bytes) == 1 ? CountryInstall::Installed : CountryInstall::Failed;
}

}  // namespace

std::string ReadFileBytes(const std::string& path, std::string& bytes) {
  // Cleared so that a leftover errno from earlier calls is not reported; EIO stands in when the
  // failed read set none.
  errno = 0;
  if (store::ReadWholeFile(path, bytes)) return {};
  return path + ": " + std::strerror(errno ? errno : EIO);
}

CountryFile ParseCountryDat(std::string_view bytes, bool fullCountryName, CountryTable& table) {
  table.countries.clear();
  table.ranges.clear();
  table.ranges6.clear();
  store::Reader in(bytes);
  ReadCountries(in, fullCountryName, table.countries);
  int32_t high = in.Int32();
  // -1 is the highest index of an empty table; anything lower cannot be a count.
  if (!in.ok() || high < -1) return CountryFile::Damaged;
  // The count is not trusted: reserve only what the bytes left can hold.
  size_t count = size_t(int64_t(high) + 1);
  table.ranges.reserve(std::min(count, in.left() / kRangeBytes));
  for (size_t i = 0; i < count; ++i) {
    TCountry r;
    r.from = in.UInt32();
    r.to = in.UInt32();
    r.country = in.Byte();
    // Checked after all three fields, so a half-read range is never pushed.
    if (!in.ok()) return CountryFile::Damaged;
    // E.g. with a one-country list, numbers 1 and 200 both become kUnknownCountry.
    if (r.country >= table.countries.size()) r.country = kUnknownCountry;
    table.ranges.push_back(r);
  }
  return CountryFile::Loaded;
}

CountryFile LoadCountryDat(const std::string& path, bool fullCountryName, CountryTable& table) {
  // Cleared first so that Missing leaves empty tables, whatever the table held before.
  table.countries.clear();
  table.ranges.clear();
  table.ranges6.clear();
  if (!store::FileExists(path)) return CountryFile::Missing;
  std::string bytes;
  if (!ReadFileBytes(path, bytes).empty()) return CountryFile::Damaged;
  const CountryFile result = ParseCountryDat(bytes, fullCountryName, table);
  const std::string path6 = Country6PathBeside(path);
  // The second read starts from an empty buffer, not from country.dat's bytes.
  bytes = std::string();
  // The IPv6 parse must follow the IPv4 one, since it matches codes against table.countries; its
  // result is ignored.
  if (store::FileExists(path6) && ReadFileBytes(path6, bytes).empty()) ParseCountry6Dat(bytes, table);
  return result;
}

CountryFile ParseCountry6Dat(std::string_view bytes, CountryTable& table) {
  table.ranges6.clear();
  store::Reader in(bytes);
  std::vector<TCountryD> own;
  // Only the codes of this list are used, so the full-name setting does not matter here.
  ReadCountries(in, false, own);
  // Country numbers of this file -> numbers of the loaded list, by code.
  uint8_t map[256];
  for (size_t i = 0; i < 256; ++i) {
    map[i] = kUnknownCountry;
    if (i >= own.size()) continue;
    // lower_bound needs table.countries ordered by code.
    const auto it = std::lower_bound(table.countries.begin(), table.countries.end(), own[i].code,
                                     [](const TCountryD& c, const std::string& k) { return c.code < k; });
    // The position must be below kUnknownCountry, so that a matched country never reads as
    // unknown; e.g. own ["RU","NL"] against ["NL","RU"] gives map[0]=1, map[1]=0.
    if (it != table.countries.end() && it->code == own[i].code && it - table.countries.begin() < kUnknownCountry)
      map[i] = static_cast<uint8_t>(it - table.countries.begin());
  }
  int32_t high = in.Int32();
  if (!in.ok() || high < -1) return CountryFile::Damaged;
  size_t count = size_t(int64_t(high) + 1);
  table.ranges6.reserve(std::min(count, in.left() / kRange6Bytes));
  for (size_t i = 0; i < count; ++i) {
    TCountry6 r;
    r.from.hi = ReadBig64(in);
    r.from.lo = ReadBig64(in);
    r.to.hi = ReadBig64(in);
    r.to.lo = ReadBig64(in);
    r.country = map[in.Byte()];
    if (!in.ok()) return CountryFile::Damaged;
    table.ranges6.push_back(r);
  }
  return CountryFile::Loaded;
}

std::string EncodeCountry6Dat(const CountryTable& table) {
  // An empty list cannot be written, since the first byte is the count minus one, and more than
  // 256 would not fit that byte.
  if (table.countries.empty() || table.countries.size() > 256) return {};
  store::Writer out;
  // Reserves an estimate of 40 bytes per country; the buffer still grows if the texts are longer.
  out.bytes().reserve(1 + table.countries.size() * 40 + 4 + table.ranges6.size() * kRange6Bytes);
  WriteCountries(out, table.countries);
  // E.g. no ranges writes -1, the same rule as country.dat.
  out.Int32(static_cast<int32_t>(static_cast<int64_t>(table.ranges6.size()) - 1));
  for (const TCountry6& r : table.ranges6) {
    WriteBig64(out, r.from.hi);
    WriteBig64(out, r.from.lo);
    WriteBig64(out, r.to.hi);
    WriteBig64(out, r.to.lo);
    out.Byte(r.country);
  }
  return std::move(out.bytes());
}

std::string SaveCountry6Dat(const std::string& path, const CountryTable& table) {
  std::string bytes = EncodeCountry6Dat(table);
  if (bytes.empty()) return path + ": no countries to write";
  errno = 0;
  if (util::SaveTxtFile(path, bytes) == 1) return {};
  return path + ": " + std::strerror(errno ? errno : EIO);
}

std::string Country6PathBeside(const std::string& path) {
  const size_t slash = path.rfind('/');
  // Keeps everything up to and including the last '/', e.g. "logs/country.dat" gives
  // "logs/country6.dat".
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "country6.dat";
}

std::string EncodeCountryDat(const CountryTable& table) {
  if (table.countries.empty() || table.countries.size() > 256) return {};
  store::Writer out;
  out.bytes().reserve(1 + table.countries.size() * 40 + 4 + table.ranges.size() * kRangeBytes);
  WriteCountries(out, table.countries);
  out.Int32(static_cast<int32_t>(static_cast<int64_t>(table.ranges.size()) - 1));  // 0 ranges: -1
  for (const TCountry& r : table.ranges) {
    out.UInt32(r.from);
    out.UInt32(r.to);
    out.Byte(r.country);
  }
  return std::move(out.bytes());
}

std::string SaveCountryDat(const std::string& path, const CountryTable& table) {
  std::string bytes = EncodeCountryDat(table);
  if (bytes.empty()) return path + ": no countries to write";
  errno = 0;
  if (util::SaveTxtFile(path, bytes) == 1) return {};
  return path + ": " + std::strerror(errno ? errno : EIO);
}

CountryInstall InstallCountryDat(const std::string& dataFolder, const std::string& programFolder) {
  // country6.dat is installed on its own, even when country.dat is already present; its outcome is
  // discarded.
  InstallOne(dataFolder, programFolder, "country6.dat");
  return InstallOne(dataFolder, programFolder, "country.dat");
}

}  // namespace vondrel::logs
