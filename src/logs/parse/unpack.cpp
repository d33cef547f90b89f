#include "logs/parse/unpack.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace vondrel::logs {
namespace {

namespace fs = std::filesystem;

bool IsFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsExecutable(const std::string& path) { return IsFile(path) && ::access(path.c_str(), X_OK) == 0; }

std::string FileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string LessGz(const std::string& name) {
  return name.size() > 3 && name.ends_with(".gz") ? name.substr(0, name.size() - 3) : name;
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a.empty() ? "." : a, b.empty() ? "." : b, ec);
  return !ec && same;
}

// The program as an executable path: a path is taken as it is, a bare name
// is looked up in PATH. "" when there is none.
std::string FindProgram(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) {
    // Absolute: the program runs in its own folder.
    std::error_code ec;
    const std::string path = fs::absolute(program, ec).string();
    return !ec && IsExecutable(path) ? path : std::string();
  }
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + program;
    if (IsExecutable(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

// Runs the program with its own folder as working directory, no terminal
// input or output, and waits for it. No shell is involved.
bool RunProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  const std::string dir = FolderOf(program);
  bool ok = true;
  if (!dir.empty()) ok = posix_spawn_file_actions_addchdir_np(&actions, dir.c_str()) == 0;
  for (int fd : {0, 1, 2})
    ok = ok && posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0) == 0;
  pid_t pid = -1;
  ok = ok && posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!ok) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return true;
}

UnpackResult External(const std::string& program, const std::string& path, const std::string& folder,
                      const std::string& params) {
  const std::string name = FileName(path);
  std::error_code ec;
  const std::string where = WithSlash(fs::absolute(folder, ec).string());
  if (ec) return {kUnpackFailed, path};
  const std::string packed = where + (name.ends_with(".gz") ? name : name + ".gz");
  UnpackResult r{kUnpacked, folder + LessGz(FileName(packed))};
  if (!SameFolder(FolderOf(path), folder)) {
    fs::copy_file(path, packed, fs::copy_options::overwrite_existing, ec);
  } else if (path != packed) {
    fs::rename(path, packed, ec);
  }
  if (ec) return {kUnpackFailed, path};
  // A file left from an earlier run must not pass for this run's result.
  fs::remove(r.outPath, ec);
  if (!RunProgram(program, UnpackerArguments(params, packed)) || !IsFile(r.outPath)) return {kUnpackFailed, packed};
  return r;
}

UnpackResult Zlib(const std::string& path, const std::string& folder) {
  const std::string out = folder + LessGz(FileName(path));
  std::string temp = folder + ".unpack-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return {kUnpackFailed, path};
  bool ok = false;
  if (gzFile in = gzopen(path.c_str(), "rb")) {
    gzbuffer(in, 1 << 16);
    std::vector<char> buffer(1 << 16);
    ok = true;
    for (;;) {
      const int n = gzread(in, buffer.data(), static_cast<unsigned>(buffer.size()));
      if (n < 0) ok = false;
      if (n <= 0) break;
      for (int done = 0; ok && done < n;) {
        const ssize_t w = ::write(fd, buffer.data() + done, static_cast<size_t>(n - done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) ok = false;
        else done += static_cast<int>(w);
      }
      if (!ok) break;
    }
    if (gzclose_r(in) != Z_OK) ok = false;
  }
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(temp.c_str(), out.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return {kUnpackFailed, path};
  }
  return {kUnpacked, out};
}

}  // namespace

bool CheckGZip(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  unsigned char magic[2] = {0, 0};
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 3 &&
                  ::pread(fd, magic, 2, 0) == 2 && magic[0] == 0x1F && magic[1] == 0x8B;
  ::close(fd);
  return ok;
}

UnpackOptions UnpackOptionsFromSettings(const store::ProgramData& data) {
  const store::TSetting& s = data.settings[store::kSetExternalUnpacker];
  return {s.on != 0, s.text, s.text2};
}

std::vector<std::string> UnpackerArguments(const std::string& params, const std::string& file) {
  std::vector<std::string> args;
  std::string current;
  bool inQuotes = false, any = false;
  for (char c : params) {
    if (c == '"') {
      inQuotes = !inQuotes;
      any = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (any) args.push_back(std::move(current));
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) args.push_back(std::move(current));
  for (std::string& a : args)
    for (size_t at = a.find("%file%"); at != std::string::npos; at = a.find("%file%", at + file.size()))
      a.replace(at, 6, file);
  return args;
}

UnpackResult UnPackFile(const std::string& path, const std::string& folder, const UnpackOptions& options) {
  if (!CheckGZip(path)) return {kNotPacked, path};
  if (options.external && !options.program.empty() && !options.params.empty()) {
    const std::string program = FindProgram(options.program);
    if (!program.empty()) return External(program, path, folder, options.params);
  }
  return Zlib(path, folder);
}

}  // namespace vondrel::logs
