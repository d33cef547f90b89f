// The mail tables of a data folder outside the main window (the command
// line, tests, benchmarks): tables it owns, the Mail, Link and Attachment
// record files over them, and a MailStore whose saves append to those files.
// Not for the workspace, which owns its tables. One thread at a time.
#pragma once
#include <string>
#include <vector>

#include "mail/mail_store.h"
#include "store/block_store.h"

namespace vondrel::mail {

class MailFiles : public OwnedMailTables {
 public:
  // dataFolder ends with "/". No pause after creating a file.
  explicit MailFiles(const std::string& dataFolder, bool sync = true);

  // Reads the three files (a missing one is an empty table) and the
  // container sizes. Returns the paths of the files that exist but gave
  // no record (damaged at their start).
  std::vector<std::string> Load();
  // Opens the three files for appending, after Load; false when one
  // cannot be opened (then nothing is saved to it).
  bool Open();
  // The three record files, for batch filing.
  std::vector<store::BlockStore*> stores() { return {&mailFile_, &linkFile_, &attachmentFile_}; }

 private:
  store::BlockStore mailFile_, linkFile_, attachmentFile_;
};

}  // namespace vondrel::mail
