/*
 * Builds the Mail, Link and Attachment record files of a data folder over the tables inherited
 * from OwnedMailTables, and points store.save at them by record kind. The constructor wires the
 * callback; Load reads the three files and then the container sizes; Open starts each file for
 * appending.
 */
#include "mail/mail_files.h"

#include <chrono>

#include "mail/attachments.h"
#include "store/file_io.h"

namespace vondrel::mail {
namespace {

store::BlockStoreOptions Options(bool sync) {
  store::BlockStoreOptions o;
  // No start pause, and syncing as the caller asks.
  o.startPause = std::chrono::milliseconds(0);
  o.sync = sync;
  return o;
}

}  // namespace

MailFiles::MailFiles(const std::string& dataFolder, bool sync)
    : mailFile_(store::kKindMail, dataFolder, store::MakeTable(mails), Options(sync)),
      linkFile_(store::kKindLink, dataFolder, store::MakeTable(links), Options(sync)),
      attachmentFile_(store::kKindAttachment, dataFolder, store::MakeTable(attachments), Options(sync)) {
  store.dataFolder = dataFolder;
  // The callback captures `this`; a kind other than the three is ignored.
  store.save = [this](int kind, int32_t index) {
    if (kind == store::kKindMail) mailFile_.SaveFileData(index);
    if (kind == store::kKindLink) linkFile_.SaveFileData(index);
    if (kind == store::kKindAttachment) attachmentFile_.SaveFileData(index);
  };
}

std::vector<std::string> MailFiles::Load() {
  std::vector<std::string> damaged;
  for (store::BlockStore* s : {&mailFile_, &linkFile_, &attachmentFile_}) {
    // A load failure counts as damage only when the file exists and is larger than 8 bytes; a
    // missing or shorter file is simply an empty table.
    if (!s->LoadFileData() && store::FileExists(s->DatPath()) && store::FileSize(s->DatPath()) > 8)
      damaged.push_back(s->DatPath());
  }
  // Runs after all three tables are loaded.
  ReadContainerSizes(store);
  return damaged;
}

bool MailFiles::Open() {
  bool ok = true;
  // StartFileData comes first in the expression, so every file is started even after an earlier
  // one failed.
  for (store::BlockStore* s : {&mailFile_, &linkFile_, &attachmentFile_}) ok = s->StartFileData() && ok;
  return ok;
}

}  // namespace vondrel::mail
