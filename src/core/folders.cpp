#include "core/folders.h"

#include <unistd.h>

#include <filesystem>

#include "core/file_ops.h"

namespace vondrel::core {

ProgramEnvironment ProgramEnvironment::FromSystem() {
  ProgramEnvironment env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  env.programFolder = WithTrailingSlash(ec ? std::filesystem::current_path(ec).string() : exe.parent_path().string());
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  env.systemTempFolder = WithTrailingSlash(ec ? std::string("/tmp") : tmp.string());
  return env;
}

bool SameFolder(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec1, ec2;
  auto pa = std::filesystem::weakly_canonical(a, ec1);
  auto pb = std::filesystem::weakly_canonical(b, ec2);
  if (ec1 || ec2) return WithTrailingSlash(a) == WithTrailingSlash(b);
  return WithTrailingSlash(pa.string()) == WithTrailingSlash(pb.string());
}

std::string DefaultFolder(int index, const ProgramEnvironment& env) {
  const std::string program = WithTrailingSlash(env.programFolder);
  switch (index) {
    case dataFolder: return program + "Data/";
    case logFolder: return program + "Log/";
    case backupFolder: return program + "BackUp/";
    case tempFolder:
      if (SameFolder(env.systemTempFolder, program)) return program + "TEMP/";
      return WithTrailingSlash(env.systemTempFolder) + "Vondrel/";
    default: return {};
  }
}

}  // namespace vondrel::core
