// The mail view in the main window (full edition): the producer of mode 0,
// its search target, the row actions of a mail, and the viewer of the shown
// mail placed on the list surface below the header block. Everything here
// wires toolkit-free parts of mail/ to the window. Interface thread only.
#pragma once
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "mail/mail_row_actions.h"
#include "mail/mail_search.h"
#include "mail/mail_view.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

class QWidget;

namespace vondrel::app {

class MailViewer;

class MailShell : public QObject {
  Q_OBJECT
 public:
  // Registers the producer, search target, hooks and actions with engine
  // and rows; the viewer is a child of `surface`; `window` owns the dialogs.
  MailShell(core::Workspace& ws, views::ViewEngine& engine, views::ListInteraction& rows, QWidget* surface,
            QWidget* window);
  ~MailShell() override;

  // ToolButton4: the mail view (mode 0); nothing in the log edition.
  void ShowMailView();
  // "Отображать в текстовом формате": plain bodies for HTML mails too.
  void SetTextMode(bool on);
  bool textMode() const { return textMode_; }

  // The shown mail's charset re-chosen: stored, saved, redrawn.
  void SetCharset(int charset);
  // Writes one attachment into the temporary folder and opens it; false
  // when it could not be written (the user was told).
  bool OpenAttachment(int32_t attachment);
  // SaveAttachment: the save dialog for one, the folder chooser for several.
  void SaveAttachments(const std::vector<int32_t>& attachments);

  mail::MailView& view() { return view_; }
  mail::MailSearch& search() { return search_; }
  mail::MailRowActions& actions() { return actions_; }
  MailViewer* viewer() const { return viewer_; }
  // The remembered attachment folder (folders[8]).
  std::string& saveFolder();

  // The dialogs, replaceable by tests: a file to save `name` as (start
  // `folder`), a folder; "" cancels. Names and paths are native bytes.
  std::function<std::string(const std::string& name, const std::string& folder)> chooseSaveFile;
  std::function<std::string(const std::string& folder)> chooseFolder;
  // Opens a written attachment with the desktop's program.
  std::function<void(const std::string& path)> openFile;

 private:
  // Places the viewer under the header block and shows the shown mail's
  // body when anything it depends on changed.
  void SyncViewer();

  core::Workspace& ws_;
  views::ViewEngine& engine_;
  views::ListInteraction& rows_;
  QWidget* surface_;
  QWidget* window_;
  mail::MailView view_;
  mail::MailSearch search_{ws_.mailStore};
  mail::MailRowActions actions_;
  MailViewer* viewer_ = nullptr;
  bool textMode_ = false;
  // What the viewer shows now; rebuilt only when another mail or display is asked for.
  struct Shown {
    int32_t mail = -1;
    bool headers = false, text = false;
    int charset = -1;
    std::string bold;
    bool operator==(const Shown&) const = default;
  } shown_;
};

}  // namespace vondrel::app
