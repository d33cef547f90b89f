/*
 * Builds test files: GzipBytes compresses text with zlib into a scratch file and reads the bytes
 * back, and WriteDated writes a file, then sets both its access and modification times to noon UTC
 * of the given day.
 */
#include "testing/file_fixtures.h"

#include <sys/time.h>
#include <zlib.h>

#include <ctime>

#include "testing/temp_dir.h"

namespace vondrel::testing {

std::string GzipBytes(const std::string& text) {
  TempDir dir;
  gzFile f = gzopen(dir.file("x.gz").c_str(), "wb");
  gzwrite(f, text.data(), static_cast<unsigned>(text.size()));
  gzclose(f);
  return ReadAll(dir.file("x.gz"));
}

void WriteDated(const std::string& path, const std::string& bytes, int year, int month, int day) {
  WriteAll(path, bytes);
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  timeval times[2] = {{timegm(&t), 0}, {timegm(&t), 0}};
  utimes(path.c_str(), times);
}

}  // namespace vondrel::testing
