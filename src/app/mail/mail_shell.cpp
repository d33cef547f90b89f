/*
 * Connects the mail view to the main window. The constructor registers MailView as the producer of
 * the mail mode and MailSearch as its search target, routes the row actions' attachment commands
 * here, and makes a hidden MailViewer on the list surface. Each time the view produces a page,
 * SyncViewer places the viewer below the header block and reloads its body only when the mail or
 * the way it is displayed changed. Attachments are written through mail::LoadFile or
 * mail::SaveAttachments; the dialogs and the opener are replaceable members, and the last save
 * folder lives in the workspace's folder table.
 */
#include "app/mail/mail_shell.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <QWidget>

#include "app/common/qt_text.h"
#include "app/mail/mail_viewer.h"
#include "core/folders.h"
#include "mail/attachments.h"
#include "mail/links.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "util/status.h"

namespace vondrel::app {
namespace {

using views::kModeMails;

// The folder part of a path with its trailing slash: "/home/u/a.txt" gives "/home/u/"; a path
// without a slash gives "".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Appends a slash unless the folder is empty or already ends in one: "/tmp" becomes "/tmp/", ""
// stays "".
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

MailShell::MailShell(core::Workspace& ws, views::ViewEngine& engine, views::ListInteraction& rows,
                     QWidget* surface, QWidget* window)
    : QObject(window), ws_(ws), engine_(engine), rows_(rows), surface_(surface), window_(window),
      view_(ws.mailStore, engine.metrics, [&engine] { return engine.surfaceWidth(); }),
      actions_(ws.mailStore, view_, engine, rows) {
  engine_.SetProducer(kModeMails, &view_);
  ws_.search.Register(kModeMails, &search_);
  view_.produced = [this] { SyncViewer(); };
  // The viewer sits on the shared list surface, so it is hidden as soon as another mode is
  // entered.
  core::OnModeOrTabSwitch(engine_, [this](int mode) {
    if (mode != kModeMails && viewer_) viewer_->hide();
  });
  actions_.saveAttachments = [this](const std::vector<int32_t>& list) { SaveAttachments(list); };
  actions_.openAttachment = [this](int32_t a) { OpenAttachment(a); };

  viewer_ = new MailViewer(ws_.ui(), surface_);
  viewer_->hide();
  viewer_->charsetChosen = [this](int charset) { SetCharset(charset); };
  viewer_->pressed = [this] { rows_.state.viewerFocused = true; };

  // Default dialogs and opener; tests replace these members to avoid real dialogs.
  chooseSaveFile = [this](const std::string& name, const std::string& folder) {
    return QFileDialog::getSaveFileName(window_, QString(), QString::fromStdString(folder + name)).toStdString();
  };
  chooseFolder = [this](const std::string& folder) {
    return QFileDialog::getExistingDirectory(window_, QString(), QString::fromStdString(folder)).toStdString();
  };
  openFile = [](const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))); };
}

MailShell::~MailShell() {
  ws_.search.Register(kModeMails, nullptr);
  engine_.SetProducer(kModeMails, nullptr);
}

std::string& MailShell::saveFolder() { return ws_.folders[core::attachmentSaveFolder]; }

void MailShell::ShowMailView() {
  if (util::logEdition != 0) return;
  // Lists kept in the Data file may miss mails written since it was saved.
  size_t listed = 0, inUse = 0;
  // Only the folders before kFolderFilter are summed; if they list, say, 3 mails while 4 are in
  // use, the lists are rebuilt before the page is made.
  for (int f = 0; f < mail::kFolderFilter; ++f) listed += ws_.mailStore.folderLists[static_cast<size_t>(f)].size();
  for (const store::TMails& m : ws_.mails) inUse += m.inUse ? 1 : 0;
  if (listed != inUse) actions_.RebuildLists();
  engine_.CreateDataSBegin(kModeMails);
}

void MailShell::SetTextMode(bool on) {
  textMode_ = on;
  // The flag is kept even outside the mail mode and takes effect on the next page built there.
  if (engine_.currentMode != kModeMails) return;
  engine_.CreateDataS();
  engine_.Repaint();
}

void MailShell::SetCharset(int charset) {
  const int32_t mail = view_.shownMail;
  // A shown mail or charset out of range is ignored, so nothing is stored.
  if (mail < 0 || static_cast<size_t>(mail) >= ws_.mails.size() || charset < 0 || charset >= util::kCharsetCount)
    return;
  ws_.mails[static_cast<size_t>(mail)].charset = static_cast<uint8_t>(charset);
  // The new charset is written to the store at once, then the page is rebuilt to show it.
  ws_.mailStore.Save(store::kKindMail, mail);
  engine_.CreateDataS();
  engine_.Repaint();
}

void MailShell::SyncViewer() {
  // Hidden outside the mail mode, when the view gives no viewer position, or when less than one
  // row height of surface remains below viewerTop.
  if (engine_.currentMode != kModeMails || view_.viewerTop < 0 ||
      surface_->height() - view_.viewerTop < views::kRowHeight) {
    viewer_->hide();
    return;
  }
  viewer_->setGeometry(0, view_.viewerTop, surface_->width(), surface_->height() - view_.viewerTop);
  const store::TMails& m = ws_.mails[static_cast<size_t>(view_.shownMail)];
  Shown want;
  want.mail = view_.shownMail;
  want.headers = view_.showHeaders;
  want.text = textMode_;
  want.charset = m.charset;
  // Only in the filter folder is the search text made bold in the body.
  if (engine_.modes[kModeMails].currentTab == mail::kFolderFilter) want.bold = search_.filterText;
  // The body is reloaded when the wanted state differs, and also when the viewer was hidden, so
  // showing it again always refreshes it.
  if (!(want == shown_) || viewer_->isHidden()) {
    shown_ = want;
    MailBody body;
    // Headers take precedence, then the plain body (no HTML part or text mode asked for),
    // otherwise the HTML part.
    if (view_.showHeaders) {
      body.text = m.rawHeaders;
    } else if (m.htmlBody.empty() || textMode_) {
      body.text = mail::DisplayText(m, m.body);
      body.bold = want.bold;
    } else {
      body.html = true;
      body.text = mail::DisplayText(m, m.htmlBody);
    }
    viewer_->SetCharset(m.charset);
    viewer_->ShowBody(body);
  }
  viewer_->show();
}

bool MailShell::OpenAttachment(int32_t attachment) {
  const mail::MailStore& s = ws_.mailStore;
  if (attachment < 0 || static_cast<size_t>(attachment) >= s.attachments.size()) return false;
  // The store's temporary folder is used when set, else the workspace's; WithSlash makes the
  // joined path valid either way.
  const std::string folder = WithSlash(s.tempFolder.empty() ? ws_.folders[core::tempFolder] : s.tempFolder);
  // SafeFileName keeps the name inside the folder; "../evil.txt" yields a path without "/../".
  const std::string path = folder + mail::SafeFileName(s.attachments[static_cast<size_t>(attachment)].fileName);
  const util::Status written = mail::LoadFile(s, path, attachment);
  if (!written) {
    ws_.ui().MessageBoxError(util::WithReason(util::chooseText(RU("Не удалось открыть вложение"),
                                                               "Cannot open the attachment"),
                                              written));
    return false;
  }
  if (openFile) openFile(path);
  return true;
}

void MailShell::SaveAttachments(const std::vector<int32_t>& list) {
  const mail::MailStore& s = ws_.mailStore;
  std::vector<int32_t> valid;
  // Out-of-range indices are dropped; if none remain, no dialog is shown.
  for (int32_t a : list)
    if (a >= 0 && static_cast<size_t>(a) < s.attachments.size()) valid.push_back(a);
  if (valid.empty()) return;
  std::string& remembered = saveFolder();
  util::Status status;
  // One attachment gets the save dialog at the remembered folder with its safe name; the
  // remembered folder becomes the chosen file's folder before the write is tried.
  if (valid.size() == 1) {
    const int32_t a = valid.front();
    const std::string name = mail::SafeFileName(s.attachments[static_cast<size_t>(a)].fileName);
    const std::string chosen = chooseSaveFile ? chooseSaveFile(name, remembered) : std::string();
    if (chosen.empty()) return;
    remembered = FolderOf(chosen);
    status = mail::LoadFile(s, chosen, a);
  } else {
    const std::string chosen = chooseFolder ? chooseFolder(remembered) : std::string();
    if (chosen.empty()) return;
    remembered = WithSlash(chosen);
    status = mail::SaveAttachments(s, valid, remembered).status;
  }
  // A failure from either branch is reported once, with its reason.
  if (!status)
    ws_.ui().MessageBoxError(util::WithReason(util::chooseText(RU("Не удалось сохранить вложение"),
                                                               "Cannot save the attachment"),
                                              status));
}

}  // namespace vondrel::app
