// Arbitrary bytes as a received message, filed as the receiving run files
// it: GMime parses, the mapping fills the mail record, links and
// attachments, and the filer finds the client. Nothing may crash or leak,
// every text must sit in a known charset, attachment names must be plain
// names, and nothing may be left in or written outside the folders.
// Seeds: the fixture mails (copy them into the corpus folder).
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "book/client_book.h"
#include "book/mail_filing.h"
#include "mail/attachments.h"
#include "mail/links.h"
#include "mail/mail_store.h"
#include "mail/mime_message.h"

using namespace vondrel;

namespace {

const std::string& Folder() {
  static const std::string dir = [] {
    std::string t = std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                    "/mime-filing-fuzz-XXXXXX";
    char* made = mkdtemp(t.data());
    if (!made) std::abort();
    const std::string d = std::string(made) + "/";
    for (const char* sub : {"data/", "tmp/"}) ::mkdir((d + sub).c_str(), 0700);
    return d;
  }();
  return dir;
}

size_t Empty(const std::string& folder) {
  size_t n = 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    ::unlink((folder + name).c_str());
    ++n;
  }
  ::closedir(dir);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string root = Folder();
  Empty(root + "data/");

  mail::OwnedMailTables tables;
  mail::MailStore& ms = tables.store;
  ms.dataFolder = root + "data/";
  book::ClientFolders folders;
  book::ClientBook clients(ms, folders);
  clients.CreateUser(false, "ivan@x.ru, shop@seller.ru", -1);
  book::MailFiler filer(clients);
  filer.tempFolder = root + "tmp/";

  mail::MimeMessage message;
  if (!message.ReadBytes(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  const uint8_t folder = size > 0 && (data[size - 1] & 1) ? mail::kFolderSent : mail::kFolderReceived;
  const book::FilingResult r = filer.MessageMail(message, folder);

  if (r.mail < 0 || static_cast<size_t>(r.mail) >= tables.mails.size()) std::abort();
  const store::TMails& m = tables.mails[r.mail];
  if (m.inUse != 1 || m.unread != 1 || m.folder != folder || m.charset > 3) std::abort();
  if (r.client >= 0 && m.client != r.client) std::abort();
  for (int32_t a : m.attachmentList) {
    if (a < 0 || static_cast<size_t>(a) >= tables.attachments.size()) std::abort();
    const std::string& name = tables.attachments[a].fileName;
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) std::abort();
    for (char c : name)
      if (static_cast<unsigned char>(c) < 32) std::abort();
  }
  // Every temporary file went; only containers are in the data folder.
  if (Empty(root + "tmp/") != 0) std::abort();
  for (const auto& e : std::filesystem::directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (name != "data" && name != "tmp") std::abort();
  }
  return 0;
}
