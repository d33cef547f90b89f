// The window's filing runs over the workspace: the filer set up from the
// settings, and EML import with its progress, its error messages and the
// deletion of imported files. Interface thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "book/eml_import.h"
#include "book/mail_filing.h"
#include "mail/compose_request.h"
#include "mail/mail_store.h"
#include "core/mail/filing_batch.h"
#include "util/ui.h"

namespace vondrel::core {

class Workspace;

// The filer's settings from the workspace: the web-form kind (entry 7 of
// the client states), the temporary folder for attachments and the
// recognition of orders from registration-service and web-form mails.
void SetUpFiler(Workspace& ws, book::MailFiler& filer);

// The read receipt of a filed mail whose sender asked for one (r.askReceipt):
// asks "Отправитель запрашивает подтверждение о прочтении.\r\rСоздать?" and
// on yes opens the compose window (`openCompose`, may be empty) on the
// prepared receipt to the sender, from the account of the first recipient.
void OfferReadReceipt(mail::MailStore& store, util::Ui& ui, const book::FilingResult& r,
                      const std::function<void(const mail::ComposeRequest&)>& openCompose);

// "Импорт писем (*.EML)": files `paths` in order into folder 0 (received)
// or 1 (sent) through `batch`. The progress bar runs over the files; the
// rest still go after an unreadable file, and each one is named at the end
// ("Ошибка при открытии файла: <name>"). With `deleteFiles` the filed files
// are deleted once everything is on the disk (never before: a crash must
// not lose both). The client lists are rebuilt at the end.
std::vector<book::EmlImport> ImportEml(book::MailFiler& filer, FilingBatch& batch, util::Ui& ui,
                                       const std::vector<std::string>& paths, uint8_t folder, bool deleteFiles);

// The same over the workspace's tables and record files; asks "Удалить
// загружаемые письма?" first when `askDelete` is set.
std::vector<book::EmlImport> ImportEml(Workspace& ws, const std::vector<std::string>& paths, uint8_t folder,
                                       bool askDelete = true);

}  // namespace vondrel::core
