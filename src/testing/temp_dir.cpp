/*
 * Makes a uniquely named folder under the system temp folder with mkdtemp and removes it
 * recursively on destruction, ignoring errors. Also provides whole-file binary read and write
 * helpers and finds the shared fixtures folder.
 */
#include "testing/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vondrel::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vondrel-test-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  path_ = std::string(made ? made : tmpl.c_str()) + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string SharedFixtures() {
  const char* env = std::getenv("VONDREL_SHARED");
  // VONDREL_SHARED is used when it is set and non-empty; otherwise the shared folder beside the
  // source tree. "/fixtures/" is appended either way, and "" is returned when the result is not a
  // directory.
  std::string dir = (env && *env ? std::string(env) : std::string(VONDREL_SOURCE_DIR) + "/../shared") + "/fixtures/";
  std::error_code ec;
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return {};
  return dir;
}

}  // namespace vondrel::testing
