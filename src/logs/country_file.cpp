/*
 * Reads, writes and installs the country table file: one byte holding the last country index, then
 * four length-prefixed texts per country, then a 32-bit last range index (all ones for none), then
 * nine-byte ranges, all little-endian. Parsing goes through a bounds-checked cursor and reports
 * Damaged at the first shortfall. Encoding writes exactly the form that parsing reads. Saving and
 * installing both write through a temporary file that is renamed over the target. Both loading and
 * parsing empty the table first, so a failure leaves whatever was parsed up to that point.
 */
#include "logs/country_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vondrel::logs {
namespace {

// A cursor over outside bytes: every read checks the bytes left.
class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  size_t left() const { return b_.size() - pos_; }
  bool U8(uint8_t& v) {
    if (left() < 1) return false;
    v = static_cast<uint8_t>(b_[pos_++]);
    return true;
  }
  bool U32(uint32_t& v) {
    if (left() < 4) return false;
    v = 0;
    // Byte i lands at bits 8*i, so the bytes 01 00 00 00 read as 1.
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(b_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return true;
  }
  bool Str(std::string& s) {
    if (left() < 2) return false;
    size_t n = static_cast<uint8_t>(b_[pos_]) | size_t(static_cast<uint8_t>(b_[pos_ + 1])) << 8;
    // left() is at least 2 here, so the subtraction cannot wrap; a length running past the end
    // fails without moving the cursor.
    if (left() - 2 < n) return false;
    s.assign(b_.substr(pos_ + 2, n));
    pos_ += 2 + n;
    return true;
  }

 private:
  std::string_view b_;
  size_t pos_ = 0;
};

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}

void PutStr(std::string& out, const std::string& s) {
  // Texts longer than 65535 bytes are cut to that length, the most the two-byte prefix can state.
  size_t n = std::min<size_t>(s.size(), 0xFFFF);
  out += static_cast<char>(n);
  out += static_cast<char>(n >> 8);
  out.append(s, 0, n);
}

std::string InFolder(const std::string& folder, const char* name) {
  // An empty folder yields the bare name, relative to the working directory; "data" and "data/"
  // both give "data/country.dat".
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

constexpr size_t kRangeBytes = 9;

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // Readers of path see either the old file or the whole new one, because the rename happens only
  // after write, fsync and close succeed; every failure removes the temporary file and returns its
  // error text, and success returns an empty string.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return tmp + ": " + std::strerror(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    // A write of zero bytes is treated as a failure, so the loop cannot spin without progress.
    if (w <= 0) {
      std::string err = tmp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return err;
    }
    done += static_cast<size_t>(w);
  }
  bool synced = ::fsync(fd) == 0;
  // errno is saved before close can overwrite it, so a failed fsync reports its own error rather
  // than close's.
  int syncErr = errno;
  if (::close(fd) != 0 || !synced) {
    std::string err = tmp + ": " + std::strerror(synced ? errno : syncErr);
    ::unlink(tmp.c_str());
    return err;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string err = path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return err;
  }
  return {};
}

}  // namespace

std::string ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  // O_NONBLOCK keeps open from waiting on a FIFO; fstat then refuses anything that is not a
  // regular file, giving EISDIR's text for directories.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return path + ": " + std::strerror(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    std::string err = path + ": " + std::strerror(errno);
    ::close(fd);
    return err;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return path + ": " + (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::string err = path + ": " + std::strerror(errno);
      ::close(fd);
      // On a read error the partial content is dropped, so bytes is only non-empty on success.
      bytes.clear();
      return err;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return {};
}

CountryFile ParseCountryDat(std::string_view bytes, bool fullCountryName, CountryTable& table) {
  table.countries.clear();
  table.ranges.clear();
  Reader in(bytes);
  uint8_t highCountry;
  if (!in.U8(highCountry)) return CountryFile::Damaged;
  // The byte is the last index, not a count: 0 means one country and 255 means 256.
  for (int i = 0; i <= highCountry; ++i) {
    TCountryD c;
    if (!in.Str(c.code) || !in.Str(c.code3) || !in.Str(c.fullName) || !in.Str(c.name))
      return CountryFile::Damaged;
    // With fullCountryName the display name is replaced by the full one.
    if (fullCountryName) c.name = c.fullName;
    table.countries.push_back(std::move(c));
  }
  uint32_t highRange;
  if (!in.U32(highRange)) return CountryFile::Damaged;
  if (highRange == 0xFFFFFFFF) return CountryFile::Loaded;  // -1: no ranges
  uint64_t count = uint64_t(highRange) + 1;
  uint64_t present = in.left() / kRangeBytes;
  // The reservation is capped by how many whole ranges the remaining bytes can hold, so a damaged
  // count such as 0xFFFFFFFE reserves no more than the file could fill; the loop still fails at
  // the first missing range.
  table.ranges.reserve(static_cast<size_t>(std::min(count, present)));
  for (uint64_t i = 0; i < count; ++i) {
    TCountry r;
    if (!in.U32(r.from) || !in.U32(r.to) || !in.U8(r.country)) return CountryFile::Damaged;
    // A range naming a country beyond the table is kept, with kUnknownCountry as its country.
    if (r.country >= table.countries.size()) r.country = kUnknownCountry;
    table.ranges.push_back(r);
  }
  return CountryFile::Loaded;
}

CountryFile LoadCountryDat(const std::string& path, bool fullCountryName, CountryTable& table) {
  table.countries.clear();
  table.ranges.clear();
  std::error_code ec;
  // exists with an error code returns false when the check itself fails, so an unreadable path
  // also counts as Missing.
  if (!std::filesystem::exists(path, ec)) return CountryFile::Missing;
  std::string bytes;
  if (!ReadFileBytes(path, bytes).empty()) return CountryFile::Damaged;
  return ParseCountryDat(bytes, fullCountryName, table);
}

std::string EncodeCountryDat(const CountryTable& table) {
  // The country count must fit the one-byte last index (1 to 256); the empty result is how
  // SaveCountryDat learns it cannot write.
  if (table.countries.empty() || table.countries.size() > 256) return {};
  std::string out;
  out.reserve(1 + table.countries.size() * 40 + 4 + table.ranges.size() * kRangeBytes);
  out += static_cast<char>(table.countries.size() - 1);
  for (const TCountryD& c : table.countries) {
    PutStr(out, c.code);
    PutStr(out, c.code3);
    PutStr(out, c.fullName);
    PutStr(out, c.name);
  }
  PutU32(out, static_cast<uint32_t>(table.ranges.size() - 1));  // 0 ranges: -1
  for (const TCountry& r : table.ranges) {
    PutU32(out, r.from);
    PutU32(out, r.to);
    out += static_cast<char>(r.country);
  }
  return out;
}

std::string SaveCountryDat(const std::string& path, const CountryTable& table) {
  std::string bytes = EncodeCountryDat(table);
  if (bytes.empty()) return path + ": no countries to write";
  return WriteFileAtomically(path, bytes);
}

CountryInstall InstallCountryDat(const std::string& dataFolder, const std::string& programFolder) {
  std::string target = InFolder(dataFolder, "country.dat");
  std::error_code ec;
  // An existing target is never overwritten, whatever its content.
  if (std::filesystem::exists(target, ec)) return CountryInstall::AlreadyPresent;
  std::string source = InFolder(programFolder, "country.dat");
  if (!std::filesystem::exists(source, ec)) return CountryInstall::NoSource;
  std::string bytes;
  if (!ReadFileBytes(source, bytes).empty()) return CountryInstall::Failed;
  return WriteFileAtomically(target, bytes).empty() ? CountryInstall::Installed : CountryInstall::Failed;
}

}  // namespace vondrel::logs
