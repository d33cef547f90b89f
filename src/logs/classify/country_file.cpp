#include "logs/classify/country_file.h"

#include <cerrno>
#include <cstring>

#include "store/codec.h"
#include "store/file_io.h"
#include "util/files.h"

namespace vondrel::logs {
namespace {

std::string InFolder(const std::string& folder, const char* name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

constexpr size_t kRangeBytes = 9;

}  // namespace

std::string ReadFileBytes(const std::string& path, std::string& bytes) {
  errno = 0;
  if (store::ReadWholeFile(path, bytes)) return {};
  return path + ": " + std::strerror(errno ? errno : EIO);
}

CountryFile ParseCountryDat(std::string_view bytes, bool fullCountryName, CountryTable& table) {
  table.countries.clear();
  table.ranges.clear();
  store::Reader in(bytes);
  size_t countries = size_t(in.Byte()) + 1;
  for (size_t i = 0; i < countries && in.ok(); ++i) {
    TCountryD c;
    in.Text(c.code);
    in.Text(c.code3);
    in.Text(c.fullName);
    in.Text(c.name);
    if (!in.ok()) break;
    if (fullCountryName) c.name = c.fullName;
    table.countries.push_back(std::move(c));
  }
  int32_t high = in.Int32();
  if (!in.ok() || high < -1) return CountryFile::Damaged;
  // The count is not trusted: reserve only what the bytes left can hold.
  size_t count = size_t(int64_t(high) + 1);
  table.ranges.reserve(std::min(count, in.left() / kRangeBytes));
  for (size_t i = 0; i < count; ++i) {
    TCountry r;
    r.from = in.UInt32();
    r.to = in.UInt32();
    r.country = in.Byte();
    if (!in.ok()) return CountryFile::Damaged;
    if (r.country >= table.countries.size()) r.country = kUnknownCountry;
    table.ranges.push_back(r);
  }
  return CountryFile::Loaded;
}

CountryFile LoadCountryDat(const std::string& path, bool fullCountryName, CountryTable& table) {
  table.countries.clear();
  table.ranges.clear();
  if (!store::FileExists(path)) return CountryFile::Missing;
  std::string bytes;
  if (!ReadFileBytes(path, bytes).empty()) return CountryFile::Damaged;
  return ParseCountryDat(bytes, fullCountryName, table);
}

std::string EncodeCountryDat(const CountryTable& table) {
  if (table.countries.empty() || table.countries.size() > 256) return {};
  store::Writer out;
  out.bytes().reserve(1 + table.countries.size() * 40 + 4 + table.ranges.size() * kRangeBytes);
  out.Byte(static_cast<uint8_t>(table.countries.size() - 1));
  for (const TCountryD& c : table.countries) {
    out.Text(c.code);
    out.Text(c.code3);
    out.Text(c.fullName);
    out.Text(c.name);
  }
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
  std::string target = InFolder(dataFolder, "country.dat");
  if (store::FileExists(target)) return CountryInstall::AlreadyPresent;
  std::string source = InFolder(programFolder, "country.dat");
  if (!store::FileExists(source)) return CountryInstall::NoSource;
  std::string bytes;
  if (!ReadFileBytes(source, bytes).empty()) return CountryInstall::Failed;
  return util::SaveTxtFile(target, bytes) == 1 ? CountryInstall::Installed : CountryInstall::Failed;
}

}  // namespace vondrel::logs
