#include "core/copy_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "util/cp1251.h"
#include "util/lang.h"
#include "util/status.h"

namespace vondrel::core {
namespace {

// Suffix of a copy that is not complete yet; it never matches "*.dat".
constexpr const char* kPartSuffix = ".copying";
constexpr size_t kBufferSize = 1 << 16;

struct Entry {
  std::string name;
  int64_t size;
};

// Regular files of `folder` matching `mask`, by name. Fails, naming the
// folder, when it cannot be listed.
util::Status ListMatching(const std::string& folder, const std::string& mask, std::vector<Entry>& out) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return util::Status::FromErrno(errno, folder);
  struct stat st {};
  while (dirent* e = readdir(dir)) {
    const char* name = e->d_name;
    if (fnmatch(mask.c_str(), name, FNM_CASEFOLD) != 0) continue;
    if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    out.push_back({name, static_cast<int64_t>(st.st_size)});
  }
  closedir(dir);
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return {};
}

// 0 when all n bytes went out, else the errno of the failed write.
int WriteAllBytes(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return w < 0 ? errno : EIO;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return 0;
}

// Copies the regular file `from` (never through a link) to the new file
// `to`, synced. On failure `to` is gone; the reason names `from` when
// reading failed and `to` when writing did.
util::Status CopyOne(const std::string& from, const std::string& to, std::vector<char>& buf) {
  int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return util::Status::FromErrno(errno, from);
  struct stat st {};
  const bool examined = fstat(in, &st) == 0;
  if (!examined || !S_ISREG(st.st_mode)) {
    util::Status failed = examined ? util::Status::Named(from, "not a regular file") : util::Status::FromErrno(errno, from);
    close(in);
    return failed;
  }
  // A leftover of an interrupted copy (or a link planted under that name) goes first.
  unlink(to.c_str());
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    util::Status failed = util::Status::FromErrno(errno, to);
    close(in);
    return failed;
  }
  util::Status failed;
  while (failed) {
    ssize_t n = read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = util::Status::FromErrno(errno, from);
    if (n <= 0) break;
    if (int err = WriteAllBytes(out, buf.data(), static_cast<size_t>(n))) failed = util::Status::FromErrno(err, to);
  }
  if (failed && fsync(out) != 0) failed = util::Status::FromErrno(errno, to);
  if (close(out) != 0 && failed) failed = util::Status::FromErrno(errno, to);
  close(in);
  if (!failed) unlink(to.c_str());
  return failed;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// StartBar on construction, EndBar (with the status line cleared) on every way out.
class Bar {
 public:
  Bar(util::Ui& ui, int64_t total) : ui_(ui) { ui_.StartBar(total > 0 ? total : 1); }
  ~Bar() {
    ui_.SetStatus({});
    ui_.EndBar();
  }
  void Advance(const std::string& text, int64_t amount) {
    ui_.SetStatus(text);
    ui_.AdvanceBar(amount);
  }

 private:
  util::Ui& ui_;
};

// The documented message naming the file, then the reason on its own line.
std::string CopyError(const std::string& name, const util::Status& why) {
  return util::WithReason(
      util::chooseText(RU("Ошибка при копировании файла: "), "File copy error: ") + util::Utf8ToCp1251(name), why);
}

}  // namespace

CopyOutcome CopyFiles(util::Ui& ui, const std::string& source, const std::string& target,
                      const std::string& mask, CopyMode mode) {
  CopyOutcome result;
  const std::string from = AddDirEnd(source), to = AddDirEnd(target);
  std::vector<Entry> entries;
  const util::Status listed = from.empty() ? util::Status::FromErrno(ENOENT, "\"\"") : ListMatching(from, mask, entries);
  int64_t total = 0;
  for (const Entry& e : entries) total += e.size;
  Bar bar(ui, total);
  if (!listed) {
    // Counting only: an unreadable folder simply holds nothing.
    if (!to.empty()) {
      ++result.failed;
      ui.MessageBoxError(CopyError(source, listed));
    }
    return result;
  }

  std::vector<char> buf(to.empty() ? 0 : kBufferSize);
  std::vector<std::string> staged;  // AllOrNothing: complete copies awaiting their names
  bool stopped = false;
  for (const Entry& e : entries) {
    if (!to.empty()) {
      const std::string dest = to + e.name, part = dest + kPartSuffix;
      util::Status copied = CopyOne(from + e.name, part, buf);
      if (copied && mode == CopyMode::EachFile) {
        if (std::rename(part.c_str(), dest.c_str()) == 0) {
          result.replaced.push_back(e.name);
        } else {
          copied = util::Status::FromErrno(errno, dest);
          unlink(part.c_str());
        }
      }
      if (copied && mode == CopyMode::AllOrNothing) staged.push_back(e.name);
      if (!copied) {
        ++result.failed;
        ui.MessageBoxError(CopyError(e.name, copied));
        if (mode == CopyMode::AllOrNothing) stopped = true;
      }
    }
    bar.Advance(util::chooseText(RU("Копирование файла: "), "File copying: ") + util::Utf8ToCp1251(e.name),
                e.size);
    ++result.files;
    if (stopped) break;
  }

  if (mode == CopyMode::AllOrNothing) {
    for (const std::string& name : staged) {
      const std::string dest = to + name, part = dest + kPartSuffix;
      // After one failure nothing more takes a name; the copies go away.
      if (!stopped && std::rename(part.c_str(), dest.c_str()) == 0) {
        result.replaced.push_back(name);
        continue;
      }
      const util::Status renamed = stopped ? util::Status() : util::Status::FromErrno(errno, dest);
      unlink(part.c_str());
      if (!stopped) {
        ++result.failed;
        ui.MessageBoxError(CopyError(name, renamed));
        stopped = true;
      }
    }
  }
  if (!result.replaced.empty()) SyncFolder(to);
  return result;
}

}  // namespace vondrel::core
