// Importing message files (EML) as received or sent mail. Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "book/mail_filing.h"

namespace vondrel::book {

struct EmlImport {
  std::string path;
  int32_t mail = -1;   // the new mail; -1 when the file could not be read
  std::string error;   // "Ошибка при открытии файла: <name>" (cp1251) when it failed
};

// Files each of `paths` (native bytes) in order with filer.MessageMail into
// folder 0 (received) or 1 (sent); an unreadable file is reported and the
// rest still go. With `deleteFiles` each filed file is deleted afterwards.
// `progress` (may be empty) hears the position of each file. The client
// lists are rebuilt at the end. The same file imported twice is filed twice.
std::vector<EmlImport> ImportEmlFiles(MailFiler& filer, const std::vector<std::string>& paths, uint8_t folder,
                                      bool deleteFiles, const std::function<void(size_t)>& progress = {});

}  // namespace vondrel::book
