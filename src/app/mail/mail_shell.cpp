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
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

using views::kModeMails;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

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
  core::OnModeOrTabSwitch(engine_, [this](int mode) {
    if (mode != kModeMails && viewer_) viewer_->hide();
  });
  actions_.saveAttachments = [this](const std::vector<int32_t>& list) { SaveAttachments(list); };
  actions_.openAttachment = [this](int32_t a) { OpenAttachment(a); };

  viewer_ = new MailViewer(ws_.ui(), surface_);
  viewer_->hide();
  viewer_->charsetChosen = [this](int charset) { SetCharset(charset); };
  viewer_->pressed = [this] { rows_.state.viewerFocused = true; };

  chooseSaveFile = [this](const std::string& name, const std::string& folder) {
    return FromQt(QFileDialog::getSaveFileName(window_, QString(), ToQt(folder + name)));
  };
  chooseFolder = [this](const std::string& folder) {
    return FromQt(QFileDialog::getExistingDirectory(window_, QString(), ToQt(folder)));
  };
  openFile = [](const std::string& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(path))); };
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
  for (int f = 0; f < mail::kFolderFilter; ++f) listed += ws_.mailStore.folderLists[static_cast<size_t>(f)].size();
  for (const store::TMails& m : ws_.mails) inUse += m.inUse ? 1 : 0;
  if (listed != inUse) actions_.RebuildLists();
  engine_.CreateDataSBegin(kModeMails);
}

void MailShell::SetTextMode(bool on) {
  textMode_ = on;
  if (engine_.currentMode != kModeMails) return;
  engine_.CreateDataS();
  engine_.Repaint();
}

void MailShell::SetCharset(int charset) {
  const int32_t mail = view_.shownMail;
  if (mail < 0 || static_cast<size_t>(mail) >= ws_.mails.size() || charset < 0 || charset >= util::kCharsetCount)
    return;
  ws_.mails[static_cast<size_t>(mail)].charset = static_cast<uint8_t>(charset);
  ws_.mailStore.Save(store::kKindMail, mail);
  engine_.CreateDataS();
  engine_.Repaint();
}

void MailShell::SyncViewer() {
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
  if (engine_.modes[kModeMails].currentTab == mail::kFolderFilter) want.bold = search_.filterText;
  if (!(want == shown_) || viewer_->isHidden()) {
    shown_ = want;
    MailBody body;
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
  std::string folder = s.tempFolder.empty() ? ws_.folders[core::tempFolder] : s.tempFolder;
  const std::string path = WithSlash(folder) + mail::SafeFileName(s.attachments[static_cast<size_t>(attachment)].fileName);
  if (!mail::LoadFile(s, path, attachment)) {
    ws_.ui().MessageBoxError(util::chooseText(RU("Не удалось записать файл "), "Cannot write the file ") + path);
    return false;
  }
  if (openFile) openFile(path);
  return true;
}

void MailShell::SaveAttachments(const std::vector<int32_t>& list) {
  const mail::MailStore& s = ws_.mailStore;
  std::vector<int32_t> valid;
  for (int32_t a : list)
    if (a >= 0 && static_cast<size_t>(a) < s.attachments.size()) valid.push_back(a);
  if (valid.empty()) return;
  std::string& remembered = saveFolder();
  bool failed = false;
  if (valid.size() == 1) {
    const int32_t a = valid.front();
    const std::string chosen =
        chooseSaveFile ? chooseSaveFile(mail::SafeFileName(s.attachments[static_cast<size_t>(a)].fileName), remembered)
                       : std::string();
    if (chosen.empty()) return;
    failed = !mail::LoadFile(s, chosen, a);
    remembered = FolderOf(chosen);
  } else {
    const std::string chosen = chooseFolder ? chooseFolder(remembered) : std::string();
    if (chosen.empty()) return;
    remembered = WithSlash(chosen);
    for (int32_t a : valid)
      failed = !mail::LoadFile(s, mail::GetSaveFileName(s.attachments[static_cast<size_t>(a)].fileName, remembered), a) ||
               failed;
  }
  if (failed)
    ws_.ui().MessageBoxError(util::chooseText(RU("Не удалось сохранить вложение"), "Cannot save the attachment"));
}

}  // namespace vondrel::app
