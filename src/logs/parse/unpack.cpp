/*
 * Turns a gzip log into a plain log in a given folder, either with zlib in-process or by running a
 * configured external program. UnPackFile checks the gzip magic, takes the external path only when
 * it is switched on, program and params are set and FindProgram resolves an executable, and
 * otherwise uses Zlib. Both paths cap their output with UnpackLimitFor and name it with
 * UnpackedName, so one source always maps to one output file. Zlib inflates into a temporary file
 * renamed on success; External places the packed file beside its output and runs the program under
 * a file-size rlimit.
 */
#include "logs/parse/unpack.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "util/cp1251.h"
#include "util/format.h"
#include "util/lang.h"

// Passed to execve so the child gets the parent's environment unchanged.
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

// Strips one trailing ".gz"; the size check keeps a name that is exactly ".gz" whole rather than
// leaving it empty.
std::string LessGz(const std::string& name) {
  return name.size() > 3 && name.ends_with(".gz") ? name.substr(0, name.size() - 3) : name;
}

// Guarantees a trailing slash so file names can be appended directly.
std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Compares folders by filesystem identity rather than text, so "logs/" and "./logs" match; an
// empty path means the current folder, and any error, such as a missing folder, counts as
// different.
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
  // Without PATH, /usr/bin and /bin are searched; an empty entry, as in "a::b" or a leading colon,
  // means the current folder.
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The `<=` lets a trailing empty entry be tried: for "/bin:" start is 0 and then 5, and the
  // second pass searches ".".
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

// kDone only means the child was reaped without SIGXFSZ; its exit status is not examined.
enum class RunEnd { kDone, kTooBig, kFailed };

// Runs the program with its own folder as working directory, no terminal
// input or output, files it writes limited to maxFileBytes, and waits for
// it. No shell is involved. kTooBig: it was stopped at the file-size limit.
RunEnd RunProgram(const std::string& program, const std::vector<std::string>& args, int64_t maxFileBytes) {
  // argv points into program and args, which stay alive through fork and exec; argv[0] is the full
  // path.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Computed before fork so the child only has to call chdir; every path FindProgram returns
  // contains a slash.
  const std::string dir = FolderOf(program);
  rlimit limit{};
  // A negative limit is clamped to 0 so the rlim_t cast cannot wrap to a huge value; setting the
  // hard limit too keeps the child from raising it.
  limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(maxFileBytes < 0 ? 0 : maxFileBytes);
  // Only async-signal-safe calls between fork and exec: other threads may
  // hold locks the child would never see released.
  const pid_t pid = ::fork();
  if (pid < 0) return RunEnd::kFailed;
  if (pid == 0) {
    // Resets SIGXFSZ to its default action, so crossing the limit kills the child with that
    // signal, which the parent reads as kTooBig; an inherited ignored SIGXFSZ would instead make
    // writes fail with EFBIG.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigaction(SIGXFSZ, &dfl, nullptr);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);  // dup2 clears it on 0..2
    // Exit code 127 marks a setup failure, but the parent sees it as kDone; External then finds no
    // output file and fails.
    if (null < 0 || ::dup2(null, 0) < 0 || ::dup2(null, 1) < 0 || ::dup2(null, 2) < 0) ::_exit(127);
    if ((!dir.empty() && ::chdir(dir.c_str()) != 0) || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    ::execve(program.c_str(), argv.data(), environ);
    ::_exit(127);
  }
  int status = 0;
  // Retried on EINTR so a signal to the parent does not abandon the child; any other error gives
  // kFailed without knowing how the child ended.
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return RunEnd::kFailed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) return RunEnd::kTooBig;
  return RunEnd::kDone;
}

// -1 when stat fails, which is below any limit, so a missing output is never mistaken for a
// too-big one.
int64_t FileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// Whole gibibytes or mebibytes when the count is an exact multiple, else grouped bytes: 20 << 30
// gives "20 GB", and 1.5 GiB is not whole gibibytes so it shows as "1536 MB".
std::string LimitText(int64_t bytes) {
  if (bytes >= (int64_t{1} << 30) && bytes % (int64_t{1} << 30) == 0)
    return std::to_string(bytes >> 30) + util::chooseText(RU(" ГБ"), " GB");
  if (bytes >= (int64_t{1} << 20) && bytes % (int64_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + util::chooseText(RU(" МБ"), " MB");
  return util::GroupDigits(bytes) + util::chooseText(RU(" байт"), " bytes");
}

// byFreeSpace picks which cause is named: the free-space cap or the configured setting.
std::string TooBigReason(const UnpackLimit& limit) {
  return util::chooseText(RU("распакованный лог превысил бы "), "the unpacked log would exceed ") + LimitText(limit.bytes) +
         (limit.byFreeSpace ? util::chooseText(RU(": свободное место без запаса для месячных баз"),
                                               ": the free space less a reserve for the month files")
                            : util::chooseText(RU(": предел в настройках"), ": the limit in the settings"));
}

// The packed file is placed in the output folder as UnpackedName(path) + ".gz", so a program that
// strips ".gz" writes exactly r.outPath.
UnpackResult External(const std::string& program, const std::string& path, const std::string& folder,
                      const UnpackOptions& options) {
  std::error_code ec;
  const std::string where = WithSlash(fs::absolute(folder, ec).string());
  if (ec) return {kUnpackFailed, path, {}};
  const std::string name = UnpackedName(path);
  const std::string packed = where + name + ".gz";
  UnpackResult r{kUnpacked, folder + name, {}};
  // A file from another folder is copied, leaving the original; one already in the folder is
  // renamed in place.
  if (!SameFolder(FolderOf(path), folder)) {
    fs::copy_file(path, packed, fs::copy_options::overwrite_existing, ec);
  } else if (path != packed) {
    fs::rename(path, packed, ec);
  }
  if (ec) return {kUnpackFailed, path, {}};
  // A file left from an earlier run must not pass for this run's result.
  fs::remove(r.outPath, ec);
  const UnpackLimit limit = UnpackLimitFor(options, folder);
  const RunEnd end = RunProgram(program, UnpackerArguments(options.params, packed), limit.bytes);
  // The size is checked after the run as well, catching an output over the limit even when the
  // program ended without SIGXFSZ; an output of exactly the limit passes.
  if (end == RunEnd::kTooBig || FileSize(r.outPath) > limit.bytes) {
    fs::remove(r.outPath, ec);
    return {kUnpackFailed, packed, TooBigReason(limit)};
  }
  // A fork or wait failure, or no output file, is a failure; a nonzero exit code alone is not.
  if (end != RunEnd::kDone || !IsFile(r.outPath)) return {kUnpackFailed, packed, {}};
  return r;
}

// Retries on EINTR and short writes; a write of 0 bytes is a failure, so the loop cannot spin
// forever.
bool WriteAll(int fd, const unsigned char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Inflates every gzip member of the file at `in` into `out` (both open).
// Trailing bytes after a member that begin no new member are ignored, as
// gzip does. Returns kUnpacked, kUnpackDamaged (the input ends inside a
// member or is corrupt from some point; `out` then ends after the last
// line end written), or kUnpackFailed (a read or write error, the limit,
// or a damaged archive with no whole line before the damage).
uint8_t Inflate(int in, int out, int64_t limit, bool& tooBig) {
  constexpr size_t kBlock = 1 << 16;
  std::vector<unsigned char> input(kBlock), output(kBlock);
  z_stream z{};
  // 15 + 16 selects a 32 KiB window with gzip headers only, so a raw zlib stream is reported as
  // damaged.
  if (inflateInit2(&z, 15 + 16) != Z_OK) return kUnpackFailed;
  int64_t written = 0, lineEnd = 0;  // bytes written; bytes up to the last line end
  bool inputEnded = false, damaged = false, failed = false;
  for (;;) {
    // Input is read only once zlib has used up the previous block; after end of file zlib keeps
    // being called with no input until it reports an end or an error.
    if (z.avail_in == 0 && !inputEnded) {
      const ssize_t n = ::read(in, input.data(), kBlock);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        failed = true;
        break;
      }
      inputEnded = n == 0;
      z.next_in = input.data();
      z.avail_in = static_cast<uInt>(n);
    }
    z.next_out = output.data();
    z.avail_out = static_cast<uInt>(kBlock);
    // Z_NO_FLUSH lets zlib fill the whole output block; a Z_OK with a full block just loops for
    // more output.
    const int ret = inflate(&z, Z_NO_FLUSH);
    const size_t got = kBlock - z.avail_out;
    if (got > 0) {
      // Checked before writing, so the output never passes the limit: with a limit of 100 and 80
      // bytes written, a 30-byte block fails even though 20 of its bytes would fit.
      if (written + static_cast<int64_t>(got) > limit) {
        tooBig = true;
        failed = true;
        break;
      }
      if (!WriteAll(out, output.data(), got)) {
        failed = true;
        break;
      }
      // Only the newest block is scanned, backwards, for the last CR or LF; when it has none, the
      // earlier lineEnd stands.
      for (size_t i = got; i > 0; --i)
        if (output[i - 1] == '\n' || output[i - 1] == '\r') {
          lineEnd = written + static_cast<int64_t>(i);
          break;
        }
      written += static_cast<int64_t>(got);
    }
    if (ret == Z_OK) continue;
    // Z_BUF_ERROR with the buffer drained but the file not yet ended only asks for the next block;
    // after end of file it falls through as a cut-short member.
    if (ret == Z_BUF_ERROR && z.avail_in == 0 && !inputEnded) continue;  // wants more input
    if (ret == Z_MEM_ERROR) {
      failed = true;
      break;
    }
    if (ret != Z_STREAM_END) {
      damaged = true;  // cut short (no input left inside a member) or corrupt
      break;
    }
    // Another member follows only when its magic does.
    while (z.avail_in < 2 && !inputEnded) {
      // At most one leftover byte is moved to the buffer's front so it and the next read form the
      // two magic bytes, wherever next_in pointed.
      const size_t left = z.avail_in;
      if (left) input[0] = z.next_in[0];
      const ssize_t n = ::read(in, input.data() + left, kBlock - left);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        failed = true;
        break;
      }
      inputEnded = n == 0;
      z.next_in = input.data();
      z.avail_in = static_cast<uInt>(left + static_cast<size_t>(n));
    }
    // Fewer than two bytes, or bytes other than 1F 8B, end the loop as a clean finish, so padding
    // after the last member is ignored.
    if (failed || z.avail_in < 2 || z.next_in[0] != 0x1F || z.next_in[1] != 0x8B) break;
    // inflateReset keeps the gzip window settings, and the next member's output is appended after
    // the previous one.
    if (inflateReset(&z) != Z_OK) {
      failed = true;
      break;
    }
  }
  inflateEnd(&z);
  if (failed) return kUnpackFailed;
  if (!damaged) return kUnpacked;
  // Keep the whole lines; a partial line at the cut would read as a
  // request with cut fields.
  if (lineEnd == 0 || ::ftruncate(out, static_cast<off_t>(lineEnd)) != 0) return kUnpackFailed;
  return kUnpackDamaged;
}

// The temp file lies in the target folder so the final rename stays on one filesystem and replaces
// an older unpacked log in a single step.
UnpackResult Zlib(const std::string& path, const std::string& folder, const UnpackOptions& options) {
  const std::string out = folder + UnpackedName(path);
  const UnpackLimit limit = UnpackLimitFor(options, folder);
  // mkostemp rewrites the six X characters in place, hence the writable data() of temp.
  std::string temp = folder + ".unpack-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return {kUnpackFailed, path, {}};
  uint8_t result = kUnpackFailed;
  bool tooBig = false;
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in >= 0) {
    result = Inflate(in, fd, limit.bytes, tooBig);
    ::close(in);
  }
  // A failing close can report a deferred write error, so it also fails the result.
  if (::close(fd) != 0) result = kUnpackFailed;
  // Damaged results are renamed into place too, since they hold the readable lines.
  if (result != kUnpackFailed && ::rename(temp.c_str(), out.c_str()) != 0) result = kUnpackFailed;
  // On failure outPath stays the packed source and the reason is filled only for the size limit.
  if (result == kUnpackFailed) {
    ::unlink(temp.c_str());
    return {kUnpackFailed, path, tooBig ? TooBigReason(limit) : std::string()};
  }
  return {result, out, {}};
}

}  // namespace

// Directories, devices and files of 3 bytes or fewer count as not packed; the magic is read with
// pread at offset 0.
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

// The limit is stored in MiB, so 512 becomes 512 << 20 bytes, and a value of 0 or below falls back
// to the default.
UnpackOptions UnpackOptionsFromSettings(const store::ProgramData& data) {
  const store::TSetting& s = data.settings[store::kSetExternalUnpacker];
  UnpackOptions o{s.on != 0, s.text, s.text2};
  // Data files written before the setting existed hold 0 there.
  const int32_t mib = data.settings[store::kSetUnpackLimit].value;
  o.maxBytes = mib > 0 ? int64_t{mib} << 20 : kDefaultUnpackLimit;
  return o;
}

// 32-bit FNV-1a over the absolute, lexically normalised path, so "./a/../x.gz" and "x.gz" hash
// alike, though symlinks are not resolved; printed as 8 lowercase hex digits. If absolute fails,
// the raw path is hashed.
std::string UnpackedName(const std::string& path) {
  std::error_code ec;
  std::string full = fs::absolute(path, ec).lexically_normal().string();
  if (ec) full = path;
  uint32_t h = 2166136261u;  // FNV-1a
  for (const char c : full) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", h);
  return LessGz(FileName(path)) + "-" + hex + ".log";
}

// Checks the 13-character tail of '-', 8 lowercase hex digits as %08x prints them, and ".log"; the
// name must be longer than the tail, so the source part is never empty.
std::string_view UnpackedSourceName(std::string_view name) {
  constexpr size_t kTail = 1 + 8 + 4;  // "-", the hash, ".log"
  if (name.size() <= kTail || !name.ends_with(".log") || name[name.size() - kTail] != '-') return {};
  for (size_t i = name.size() - kTail + 1; i < name.size() - 4; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i])) || std::isupper(static_cast<unsigned char>(name[i])))
      return {};
  return name.substr(0, name.size() - kTail);
}

// A negative maxBytes counts as 0. With 1 GiB available to unprivileged users and a 256 MiB
// reserve the room is 768 MiB, which replaces a 20 GiB setting and sets byFreeSpace; when statvfs
// fails, the setting stands alone.
UnpackLimit UnpackLimitFor(const UnpackOptions& options, const std::string& folder) {
  UnpackLimit limit{options.maxBytes < 0 ? 0 : options.maxBytes, false};
  struct statvfs st;
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &st) == 0) {
    const int64_t free = static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
    const int64_t room = free > options.reserveBytes ? free - options.reserveBytes : 0;
    if (room < limit.bytes) limit = {room, true};
  }
  return limit;
}

std::string UnpackMessage(const UnpackResult& r, const std::string& source) {
  if (r.result == kUnpackFailed)
    return util::chooseText(RU("Ошибка распаковки: "), "Unpack Error: ") + source +
           (r.reason.empty() ? std::string() : " (" + r.reason + ")");
  if (r.result == kUnpackDamaged)
    return util::chooseText(RU("Повреждённый архив, использована читаемая часть: "),
                            "Damaged archive, the readable part was used: ") +
           source;
  return {};
}

// A quote toggles quoting and marks an argument as present, so `-d "" x` yields "-d", "" and "x";
// runs of blanks outside quotes add no empty arguments.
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
  // Each search resumes after the inserted text, so a file name that itself contains "%file%" is
  // not expanded again.
  for (std::string& a : args)
    for (size_t at = a.find("%file%"); at != std::string::npos; at = a.find("%file%", at + file.size()))
      a.replace(at, 6, file);
  return args;
}

// Both program and params must be set for the external path; a program FindProgram cannot resolve
// falls back to zlib without a message.
UnpackResult UnPackFile(const std::string& path, const std::string& folder, const UnpackOptions& options) {
  if (!CheckGZip(path)) return {kNotPacked, path, {}};
  if (options.external && !options.program.empty() && !options.params.empty()) {
    const std::string program = FindProgram(options.program);
    if (!program.empty()) return External(program, path, folder, options);
  }
  return Zlib(path, folder, options);
}

}  // namespace vondrel::logs
