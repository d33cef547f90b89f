/*
 * Keeps attachment bytes by appending them to numbered container files in the data folder, with
 * one record per attachment giving container, offset, size and name, and extracts them back into
 * files under names made safe. ReadContainerSizes fills store.containerSizes at start;
 * CreateAttachmentFile picks a container from it and CreateAttachment appends there and updates
 * it. Between SetContainerBatch(&v) and SetContainerBatch(nullptr), appends skip fdatasync and
 * note their containers in v for a later SyncContainers. LoadFile checks each record against the
 * real container before copying, and LoadFileToTMP and SaveAttachments pick target names through
 * GetSaveFileName so no existing file is replaced.
 */
#include "mail/attachments.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "store/file_io.h"
#include "store/kinds.h"
#include "store/record_table.h"
#include "util/cp1251.h"
#include "util/files.h"
#include "util/format.h"
#include "util/lang.h"
#include "util/text.h"

namespace vondrel::mail {
namespace {

using store::Fd;

// The containers of the batch under way (SetContainerBatch), null none.
std::vector<int32_t>*& ContainerBatch() {
  // One pointer shared by every call; it does not own the vector, which must outlive the batch
  // until the pointer is set back to null.
  static std::vector<int32_t>* unsynced = nullptr;
  return unsynced;
}

// Longest name in cp1251 characters: a cp1251 character takes at most 3
// UTF-8 bytes, and "_<number>" still has to fit into 255 bytes.
constexpr size_t kMaxNameChars = 75;
// An extension longer than this is not kept when SafeFileName shortens a name.
constexpr size_t kMaxExtensionChars = 12;
constexpr size_t kCopyBuffer = 1 << 16;

bool InTable(const std::vector<store::TAttachments>& t, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < t.size();
}

// Anything under that name, a dangling symbolic link included.
bool NameTaken(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Copies n bytes from `in` at inPos to `out` at outPos; false with errno
// set (0 for a source that ended early).
bool CopyBytes(int in, int64_t inPos, int out, int64_t outPos, int64_t n) {
  // The buffer is at most 64 KiB and smaller for small copies; n of 0 leaves it empty and skips
  // the loop.
  std::string buf(static_cast<size_t>(std::min<int64_t>(n, kCopyBuffer)), '\0');
  while (n > 0) {
    const size_t chunk = static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(buf.size())));
    // Cleared before each step so a failure that sets no errno reports 0.
    errno = 0;
    if (!store::ReadAt(in, inPos, buf.data(), chunk)) return false;
    if (!store::WriteAt(out, outPos, buf.data(), chunk)) return false;
    inPos += static_cast<int64_t>(chunk);
    outPos += static_cast<int64_t>(chunk);
    n -= static_cast<int64_t>(chunk);
  }
  return true;
}

// Splits a cp1251 name at its last dot: ("a.b", ".txt").
void SplitExtension(const std::string& name, std::string& base, std::string& ext) {
  // The last dot decides: "r.tar.gz" splits into "r.tar" and ".gz", ".bashrc" into "" and
  // ".bashrc".
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) {
    base = name;
    ext.clear();
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot);
  }
}

// The name part (after the last '/') of a native path.
std::string NamePart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// N of a file name "attachment<N>.dat" written as ContainerPath writes
// it (no leading zeros), or -1.
int32_t ContainerNumber(std::string_view name) {
  constexpr std::string_view kHead = "attachment", kTail = ".dat";
  // The name must be longer than head and tail together, so at least one digit is left between
  // them.
  if (name.size() <= kHead.size() + kTail.size() || !name.starts_with(kHead) || !name.ends_with(kTail)) return -1;
  const std::string_view digits = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
  // Nine digits at most keep n within int32_t (999,999,999); a leading zero is refused so
  // "attachment01.dat" is not taken for container 1.
  if (digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return -1;
  int32_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

util::Status Damaged(int32_t attachment) {
  return util::Status::Named(store::KindName(store::kKindAttachment) + " " + std::to_string(attachment),
                             util::chooseText(RU("запись повреждена"), "damaged record"));
}

}  // namespace

std::string ContainerPath(const MailStore& store, int32_t container) {
  return store.dataFolder + "attachment" + std::to_string(container) + ".dat";
}

void ReadContainerSizes(MailStore& store) {
  // Only records in use with a container from 0 to kMaxContainer decide how many entries there
  // are.
  int32_t highest = -1;
  for (const store::TAttachments& a : store.attachments) {
    if (a.inUse && a.container >= 0 && a.container <= kMaxContainer && a.container > highest) highest = a.container;
  }
  // highest -1 (no such record) leaves containerSizes empty.
  store.containerSizes.assign(static_cast<size_t>(highest + 1), 0);
  if (highest < 0) return;
  // One pass over the folder instead of a look-up per number: a damaged
  // record may name a high container that has no file.
  DIR* dir = ::opendir(store.dataFolder.empty() ? "." : store.dataFolder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    const int32_t n = ContainerNumber(e->d_name);
    // Files for numbers above highest are ignored; numbers without a file keep 0.
    if (n >= 0 && n <= highest) store.containerSizes[n] = util::FileSize(ContainerPath(store, n));
  }
  ::closedir(dir);
}

int32_t CreateAttachmentFile(MailStore& store) {
  for (size_t n = 0; n < store.containerSizes.size(); ++n) {
    // The test is <=, so a container of exactly 99,999,999 bytes still takes one more attachment,
    // while 100,000,000 is closed; an entry -1 from an earlier call also counts as open.
    if (store.containerSizes[n] <= kContainerLimit) return static_cast<int32_t>(n);
  }
  store.containerSizes.push_back(-1);
  return static_cast<int32_t>(store.containerSizes.size() - 1);
}

int32_t CreateAttachment(MailStore& store, const std::string& displayName, const std::string& path,
                         std::vector<int32_t>& list) {
  if (path.empty()) return -1;
  Fd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  // fstat on the open descriptor checks the file actually opened, so a folder or a missing path
  // gives -1.
  if (!in.valid() || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // Offsets and sizes are kept as int32_t in the record, so neither may pass its maximum.
  if (st.st_size > kMax) return -1;

  const int32_t n = CreateAttachmentFile(store);
  const std::string container = ContainerPath(store, n);
  // O_NOFOLLOW refuses a symbolic link in place of a container, and without O_TRUNC the bytes
  // already there stay.
  Fd out(::open(container.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  struct stat cst;
  if (!out.valid() || ::fstat(out.get(), &cst) != 0 || !S_ISREG(cst.st_mode)) return -1;
  // The real end, not containerSizes: a file left by an earlier run counts.
  const int64_t end = cst.st_size;
  const int64_t size = st.st_size;
  if (end > kMax) return -1;
  // Inside a batch the sync is left to SyncContainers; outside it each append is on the disk
  // before the record is saved.
  if (!CopyBytes(in.get(), 0, out.get(), end, size) || (!ContainerBatch() && ::fdatasync(out.get()) != 0)) {
    // The record was never written: take back what was appended.
    const int undone = ::ftruncate(out.get(), end);
    (void)undone;  // nothing more to do when even that fails
    return -1;
  }
  // E.g. an end of 10 and a file of 7 bytes give 17.
  store.containerSizes[n] = end + size;
  // The find keeps each container in the batch list once, however many attachments went into it.
  if (std::vector<int32_t>* unsynced = ContainerBatch();
      unsynced && std::find(unsynced->begin(), unsynced->end(), n) == unsynced->end())
    unsynced->push_back(n);

  store::TAttachments tmpl;
  tmpl.offset = static_cast<int32_t>(end);
  tmpl.size = static_cast<int32_t>(size);
  tmpl.container = n;
  tmpl.fileName = displayName.empty() ? util::Utf8ToCp1251(NamePart(path)) : displayName;
  // The record is saved only after its bytes are written, so a saved record never names bytes that
  // failed to copy.
  const int32_t index = store::AllocateSlot(store.attachments, tmpl);
  store.Save(store::kKindAttachment, index);
  list.push_back(index);
  return index;
}

// Only stores the pointer; passing null ends the batch.
void SetContainerBatch(std::vector<int32_t>* unsynced) { ContainerBatch() = unsynced; }

bool SyncContainers(const MailStore& store, std::vector<int32_t>& unsynced) {
  bool ok = true;
  std::vector<int32_t> failed;
  for (int32_t n : unsynced) {
    Fd f(::open(ContainerPath(store, n).c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!f.valid() || ::fdatasync(f.get()) != 0) {
      ok = false;
      failed.push_back(n);
    }
  }
  // Synced containers drop out of the list; those that failed stay for the next call.
  unsynced = std::move(failed);
  return ok;
}

util::Status LoadFile(const MailStore& store, const std::string& path, int32_t attachment) {
  if (!InTable(store.attachments, attachment)) return Damaged(attachment);
  const store::TAttachments& a = store.attachments[attachment];
  // Any negative field marks the record as damaged before a file is opened.
  if (a.offset < 0 || a.size < 0 || a.container < 0) return Damaged(attachment);

  const std::string container = ContainerPath(store, a.container);
  Fd in(::open(container.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.valid()) return util::Status::FromErrno(errno, container);
  struct stat st;
  if (::fstat(in.get(), &st) != 0) return util::Status::FromErrno(errno, container);
  // The sum is taken in 64 bits: an offset of 0x7FFFFFFF plus a size of 1 would overflow int32_t.
  if (!S_ISREG(st.st_mode) || static_cast<int64_t>(a.offset) + a.size > st.st_size)
    return util::Status::Named(container, util::chooseText(RU("файл короче, чем указано в записи вложения"),
                                                           "the file is shorter than the attachment record says"));

  const size_t slash = path.rfind('/');
  // Only the name part is cleaned, the folder stays as given: "dir/a:b?" becomes "dir/a_b_".
  const std::string target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                             util::DeleteFileChar(NamePart(path));
  // No O_TRUNC here: the target is emptied only after the check below, otherwise opening the
  // container itself would already have emptied it.
  Fd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
  if (!out.valid()) return util::Status::FromErrno(errno, target);
  struct stat ost;
  if (::fstat(out.get(), &ost) != 0) return util::Status::FromErrno(errno, target);
  // Writing a container into itself would empty it.
  if (ost.st_dev == st.st_dev && ost.st_ino == st.st_ino) return util::Status::FromErrno(EINVAL, target);
  if (::ftruncate(out.get(), 0) != 0) return util::Status::FromErrno(errno, target);
  if (!CopyBytes(in.get(), a.offset, out.get(), 0, a.size)) {
    const util::Status why = util::Status::FromErrno(errno, target);
    // The descriptor is closed before the partial file is removed.
    out.Reset();
    ::unlink(target.c_str());
    return why;
  }
  return {};
}

std::string SafeFileName(std::string_view name) {
  // What DeleteFileChar leaves is scanned for further control bytes and DEL, and whether only dots
  // remain.
  std::string s = util::DeleteFileChar(name);
  bool onlyDots = true;
  for (char& c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) c = '_';
    if (c != '.') onlyDots = false;
  }
  // An empty name also counts as dots only: "." gives "_", ".." gives "__", "" gives "_".
  if (onlyDots) {
    for (char& c : s) c = '_';
    if (s.empty()) s = "_";
  }
  // Sizes here are cp1251 bytes, one per character; e.g. 300 letters + ".txt" keep 71 letters and
  // ".txt", 75 in all.
  if (s.size() > kMaxNameChars) {
    std::string base, ext;
    SplitExtension(s, base, ext);
    if (ext.size() > kMaxExtensionChars) {
      s.resize(kMaxNameChars);
    } else {
      s = base.substr(0, kMaxNameChars - ext.size()) + ext;
    }
  }
  // Converted last, since the limit was set in cp1251 characters of up to 3 UTF-8 bytes each.
  return util::Cp1251ToUtf8(s);
}

std::string GetSaveFileName(std::string_view name, const std::string& folder) {
  const std::string safe = SafeFileName(name);
  std::string base, ext;
  SplitExtension(safe, base, ext);
  std::string path = folder + safe;
  // Tries the name as is, then base_0, base_1 ... with the extension after the number, until lstat
  // finds nothing there.
  for (int i = 0; NameTaken(path); ++i) path = folder + base + "_" + std::to_string(i) + ext;
  return path;
}

std::string LoadFileToTMP(const MailStore& store, const std::vector<int32_t>& list, int windowNumber) {
  if (list.empty() || store.tempFolder.empty()) return "";
  ::mkdir(store.tempFolder.c_str(), 0700);
  const std::string folder = store.tempFolder + std::to_string(windowNumber) + "/";
  // EEXIST is accepted so a window can extract into its folder again.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
  std::string out;
  for (int32_t i : list) {
    if (!InTable(store.attachments, i)) continue;
    const std::string path = GetSaveFileName(store.attachments[i].fileName, folder);
    // A failed extraction is left out of the list instead of ending it.
    if (!LoadFile(store, path, i)) continue;
    if (!out.empty()) out += '\r';
    out += path;
  }
  return out;
}

std::string AttachmentToStr(const MailStore& store, const std::vector<int32_t>& list) {
  std::string out;
  for (int32_t i : list) {
    if (!InTable(store.attachments, i)) continue;
    const store::TAttachments& a = store.attachments[i];
    // The name is written as stored, in cp1251.
    out += "<" + a.fileName + " (" + util::SizeToStr2(a.size) + ")> ";
  }
  return out;
}

void DeleteTMP(const MailStore& store, const std::string& subfolder) {
  if (store.tempFolder.empty()) return;
  // "", a plain name, is accepted; ".", ".." or anything with a slash could reach outside
  // tempFolder.
  if (subfolder == "." || subfolder == ".." || subfolder.find('/') != std::string::npos) return;
  const std::string folder = store.tempFolder + (subfolder.empty() ? "" : subfolder + "/");
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string path = folder + e->d_name;
    struct stat st;
    // lstat removes a symbolic link itself instead of its target; subfolders are left, and then
    // the rmdir below fails.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
  // The tempFolder itself is only emptied, never removed.
  if (!subfolder.empty()) ::rmdir(folder.c_str());
}

SaveResult SaveAttachments(const MailStore& store, const std::vector<int32_t>& list, const std::string& folder) {
  SaveResult r;
  for (int32_t i : list) {
    // An index outside the table gets an empty name; LoadFile then fails it as damaged before any
    // file is made.
    const std::string name = InTable(store.attachments, i) ? store.attachments[i].fileName : std::string();
    const std::string path = GetSaveFileName(name, folder);
    const util::Status s = LoadFile(store, path, i);
    if (s) {
      r.written.push_back(path);
    } else if (r.status) {
      r.status = s;
    }
  }
  return r;
}

}  // namespace vondrel::mail
