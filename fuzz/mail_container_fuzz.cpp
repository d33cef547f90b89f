// Arbitrary attachment records against arbitrary container files: the
// records (decoded as stored) and then the bytes of containers 0 and 1.
// LoadFile, ReadContainerSizes, AttachmentToStr and SaveAttachments must
// never crash, a successful extraction must hold exactly the record's run
// of the container, and nothing may be written outside the target folder.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "mail/attachments.h"
#include "mail/mail_store.h"
#include "store/codec.h"
#include "store/file_io.h"
#include "store/record_codec.h"

using namespace vondrel;

namespace {

// Made once per process with mkdtemp, in /dev/shm when it exists, holding data, tmp and out
// subfolders reused by every input.
const std::string& Folder() {
  static const std::string dir = [] {
    std::string t = std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                    "/mail-container-fuzz-XXXXXX";
    char* made = mkdtemp(t.data());
    if (!made) std::abort();
    const std::string d = std::string(made) + "/";
    for (const char* sub : {"data/", "tmp/", "out/"}) ::mkdir((d + sub).c_str(), 0700);
    return d;
  }();
  return dir;
}

// Deletes the folder's plain entries only, without recursing. Emptying out before each input lets
// the counts below see only this input's files.
void Empty(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") ::unlink((folder + name).c_str());
  }
  ::closedir(dir);
}

// Counts direct entries only, "." and ".." excluded.
size_t Entries(const std::string& folder) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    (void)e;
    ++n;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string root = Folder();
  const std::string out = root + "out/";
  Empty(out);

  mail::OwnedMailTables tables;
  mail::MailStore& ms = tables.store;
  ms.dataFolder = root + "data/";
  ms.tempFolder = root + "tmp/";
  std::vector<store::TAttachments>& attachments = tables.attachments;

  store::Reader r(data + 1, size - 1);
  // Up to seven records are read after the first byte; decoding stops at the first record that
  // fails.
  const int count = data[0] % 8;
  for (int i = 0; i < count; ++i) {
    store::TAttachments a;
    if (!store::DecodeRecord(r, a)) break;
    attachments.push_back(a);
  }
  // Everything after the bytes the records took becomes container data.
  const size_t used = 1 + r.position();
  const std::string rest(reinterpret_cast<const char*>(data) + used, size - used);
  // The cut runs from 0 to the rest's size: a rest of 10 bytes starting with 25 gives cut 3, so
  // container 0 holds 3 bytes and container 1 holds 7.
  const size_t cut = rest.empty() ? 0 : static_cast<uint8_t>(rest[0]) % (rest.size() + 1);
  store::WriteWholeFile(mail::ContainerPath(ms, 0), rest.substr(0, cut), 0600);
  store::WriteWholeFile(mail::ContainerPath(ms, 1), rest.substr(cut), 0600);
  const std::string containers[] = {rest.substr(0, cut), rest.substr(cut)};

  mail::ReadContainerSizes(ms);
  if (ms.containerSizes.size() > static_cast<size_t>(mail::kMaxContainer) + 1) std::abort();
  // Indexes include negative and out-of-range ones.
  mail::AttachmentToStr(ms, {0, 1, 2, -1, 7, 100});

  std::vector<int32_t> list;
  for (size_t i = 0; i < attachments.size(); ++i) {
    // Every decoded record is listed for SaveAttachments, whether or not its own load works.
    list.push_back(static_cast<int32_t>(i));
    const store::TAttachments& a = attachments[i];
    const std::string path = out + "one";
    if (!mail::LoadFile(ms, path, static_cast<int32_t>(i))) continue;
    // Only a record that fits a container inside can succeed.
    if (a.container < 0 || a.container > 1 || a.offset < 0 || a.size < 0) std::abort();
    const std::string& c = containers[a.container];
    // Both values were checked non-negative above, so the sum is compared as a size without a sign
    // change.
    if (static_cast<size_t>(a.offset) + static_cast<size_t>(a.size) > c.size()) std::abort();
    std::string got;
    if (!store::ReadWholeFile(path, got) || got != c.substr(static_cast<size_t>(a.offset), static_cast<size_t>(a.size)))
      std::abort();
    ::unlink(path.c_str());
  }

  // Hostile file names from the records: every file lands in `out`.
  const size_t before = Entries(root);
  // Runs after each single extract has been unlinked, so out holds only what this call writes.
  const mail::SaveResult saved = mail::SaveAttachments(ms, list, out);
  for (const std::string& p : saved.written) {
    // Each path must start with out and contain no further slash, so it names a file directly
    // inside out.
    if (p.compare(0, out.size(), out) != 0 || p.find('/', out.size()) != std::string::npos) std::abort();
    const std::string name = p.substr(out.size());
    if (name.empty() || name == "." || name == "..") std::abort();
  }
  // The root's own entries must stay the same in number, so nothing lands beside data, tmp and
  // out.
  if (Entries(root) != before) std::abort();
  // The output folder must hold exactly the reported files.
  if (Entries(out) != saved.written.size()) std::abort();
  return 0;
}
