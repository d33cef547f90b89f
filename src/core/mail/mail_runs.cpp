/*
 * Ties the filer and the filing batch to the workspace and the interface. The filer-level
 * ImportEml files paths through a batch and defers their deletion. The workspace-level ImportEml
 * sets up the filer and owns the batch. Only after that batch has ended does it offer read
 * receipts for the mails it filed.
 */
#include "core/mail/mail_runs.h"

#include <unistd.h>

#include "core/folders.h"
#include "core/workspace.h"
#include "mail/links.h"
#include "mail/mail_table.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "views/colour_list.h"

namespace vondrel::core {

void SetUpFiler(Workspace& ws, book::MailFiler& filer) {
  const views::ColourList& states = ws.data.colourLists[views::kClientStates];
  // The web-form kind is set only when the state list reaches entry 7; otherwise the filer keeps
  // its own value.
  if (states.size() > 7) filer.webFormKind = states[7].name;
  // The store's temporary folder wins, and the workspace folder is used only when it is empty.
  filer.tempFolder = ws.mailStore.tempFolder.empty() ? ws.folders[tempFolder] : ws.mailStore.tempFolder;
  ws.PrepareFiler(filer);
}

void OfferReadReceipt(mail::MailStore& store, util::Ui& ui, const book::FilingResult& r,
                      const std::function<void(const mail::ComposeRequest&)>& openCompose) {
  if (!r.askReceipt || r.mail < 0 || static_cast<size_t>(r.mail) >= store.mails.size()) return;
  if (!ui.MessageBoxYN(RU("Отправитель запрашивает подтверждение о прочтении.\r\rСоздать?"))) return;
  const store::TMails& m = store.mails[static_cast<size_t>(r.mail)];
  // The subject is recoded from the mail's own charset for the receipt's text.
  const std::string subject = util::StrCode(m.subject, m.charset, util::kCharsetWindows1251);
  mail::ComposeRequest c;
  c.mail = -3;
  c.client = r.client;
  c.subject = subject;
  c.recipient = mail::FormatLink(store, m.fromLink, 0);
  c.kind = RU("Подтверждение о прочтении");
  c.body = RU("Ваше письмо получено:") + "\r\n" + RU("Тема: ") + subject + "\r\n" + RU("От: ") + c.recipient +
           "\r\n" + RU("Кому: ") + mail::FormatLinks(store, m.toLinks, 0) + "\r\n";
  if (!m.toLinks.empty()) {
    // The account comes from the first To link only, so the receipt leaves from the address the
    // mail reached.
    const int32_t account = mail::FindAccountOfLink(store, m.toLinks.front());
    if (account >= 0) c.senderLink = store.accounts[static_cast<size_t>(account)].identity;
  }
  if (openCompose) openCompose(c);
}

std::vector<book::EmlImport> ImportEml(book::MailFiler& filer, FilingBatch& batch, util::Ui& ui,
                                       const std::vector<std::string>& paths, uint8_t folder, bool deleteFiles) {
  if (paths.empty()) return {};
  // The bar's maximum is the last file index, matching the per-file index passed to SetBar.
  ui.StartBar(static_cast<int64_t>(paths.size()) - 1);
  std::vector<book::EmlImport> out =
      book::ImportEmlFiles(filer, paths, folder, false, [&](size_t i) {
        ui.SetBar(static_cast<int64_t>(i));
        batch.Filed();
      });
  for (const book::EmlImport& r : out) {
    // Failed files are reported only after the whole run, each in its own box, in file order.
    if (r.mail < 0) ui.MessageBoxOK(r.error);
    else if (deleteFiles) batch.AfterDisk([path = r.path] { ::unlink(path.c_str()); });
  }
  // Checkpoints the last partial batch; its queued deletions run only if this succeeds.
  batch.Checkpoint();
  ui.SetBar(0);
  ui.EndBar();
  return out;
}

std::vector<book::EmlImport> ImportEml(Workspace& ws, const std::vector<std::string>& paths, uint8_t folder,
                                       bool askDelete) {
  if (paths.empty()) return {};
  const bool deleteFiles = askDelete && ws.ui().MessageBoxYN(RU("Удалить загружаемые письма?"));
  book::MailFiler filer(ws.clientBook);
  SetUpFiler(ws, filer);
  std::vector<book::EmlImport> out;
  {
    // Leaving this block destroys the batch, whose final checkpoint puts everything on the disk
    // before any receipt question.
    FilingBatch batch(ws);
    out = ImportEml(filer, batch, ws.ui(), paths, folder, deleteFiles);
  }
  for (const book::EmlImport& r : out) {
    if (r.mail < 0 || static_cast<size_t>(r.mail) >= ws.mails.size()) continue;
    const store::TMails& m = ws.mails[static_cast<size_t>(r.mail)];
    // A receipt is offered only for mails filed into received whose sender asked for one.
    const book::FilingResult filed{r.mail, m.client, m.receiptRequested != 0 && folder == mail::kFolderReceived};
    OfferReadReceipt(ws.mailStore, ws.ui(), filed, ws.hooks.openCompose);
  }
  return out;
}

}  // namespace vondrel::core
