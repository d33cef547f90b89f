/*
 * Files message files one by one into a mail folder through the filer and collects a result per
 * file. A failure is recorded and the loop goes on. The client lists are rebuilt once after the
 * loop.
 */
#include "book/eml_import.h"

#include <unistd.h>

#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::book {

std::vector<EmlImport> ImportEmlFiles(MailFiler& filer, const std::vector<std::string>& paths, uint8_t folder,
                                      bool deleteFiles, const std::function<void(size_t)>& progress) {
  std::vector<EmlImport> out;
  out.reserve(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    EmlImport r;
    r.path = paths[i];
    {
      mail::MimeMessage message;  // the file is closed before it may be deleted
      if (message.ReadFile(paths[i])) {
        r.mail = filer.MessageMail(message, folder).mail;
      } else {
        // The error names only the file's last path part, converted to cp1251.
        const size_t slash = paths[i].rfind('/');
        r.error = RU("Ошибка при открытии файла: ") +
                  util::Utf8ToCp1251(slash == std::string::npos ? paths[i] : paths[i].substr(slash + 1));
      }
    }
    // Only a file that was filed is deleted.
    if (r.mail >= 0 && deleteFiles) ::unlink(paths[i].c_str());
    out.push_back(std::move(r));
    // `progress` hears the 0-based position.
    if (progress) progress(i);
  }
  filer.book().UpdateUsers();
  return out;
}

}  // namespace vondrel::book
