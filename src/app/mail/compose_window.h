// The compose window (TSendMail): a modeless top-level window over a
// mail::ComposeForm. "Send" stores the mail in "Созданные" and hands over to
// the sending run; "Cancel" closes. Several may be open; each has its number
// in the registry and its temporary folder. Interface thread only.
#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "mail/compose/compose_form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vondrel::app {

// The window work the compose window does not own; an empty hook hides or
// skips its command.
struct ComposeHooks {
  // After a save: the lists rebuilt and the sending run started.
  std::function<void(int32_t mail)> saved;
  // "Создать шаблон письма" / "... из выделенного": the template editor
  // prefilled (kind 2 letter, 1 fragment).
  std::function<void(const std::string& text, int kind, const std::string& subject)> createTemplate;
  // "Вставить шаблон": the template list in choice mode; -1 none chosen.
  std::function<int32_t()> chooseTemplate;
  // The order documents that exist as files for order `order` (the
  // attachment field's context menu), as (caption, path).
  std::function<std::vector<std::pair<std::string, std::string>>(int32_t order)> orderDocuments;
  // Opens a file with the desktop's program.
  std::function<void(const std::string& path)> openFile;
  // Files chosen by "добавить" (native paths); "" entries none.
  std::function<std::vector<std::string>()> chooseFiles;
};

class TSendMail : public QWidget {
  Q_OBJECT
 public:
  // Opens on `request` and registers itself; deletes itself when closed,
  // and then leaves the registry and empties its temporary folder.
  TSendMail(core::Workspace& ws, util::Ui& ui, mail::ComposeRegistry& registry, const mail::ComposeRequest& request,
            ComposeHooks hooks);
  ~TSendMail() override;

  // "Send": the form stored; false (and the window stays) when it was refused.
  bool Send();
  const mail::ComposeForm& form() const { return form_; }
  // Reads the widgets into the form.
  void ReadForm();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void ShowForm();
  void ShowAttachments();
  // The attachment item under the caret of the attachment field, -1 none.
  int AttachmentAt(int caret) const;
  void AttachmentMenu(const QPoint& at);
  void PlaceholderMenu(QWidget* field, const QPoint& at);
  void InsertTemplate();
  void MakeTemplate(bool fromSelection);
  // The mass-mailing state shown: copy fields or "Адреса" and the count.
  void ShowMass();
  // The address-list dialog on the window's mass list; true when "Ok"
  // replaced it.
  bool EditMassList();

  core::Workspace& ws_;
  util::Ui& ui_;
  mail::ComposeRegistry& registry_;
  mail::ComposeContext context_;
  mail::ComposeForm form_;
  ComposeHooks hooks_;
  int selectedAttachment_ = -1;

  QComboBox* from_ = nullptr;
  QComboBox* to_ = nullptr;
  QLineEdit* cc_ = nullptr;
  QLineEdit* bcc_ = nullptr;
  QLabel* ccLabel_ = nullptr;
  QLabel* bccLabel_ = nullptr;
  QLineEdit* subject_ = nullptr;
  QLineEdit* attachments_ = nullptr;
  QPlainTextEdit* body_ = nullptr;
  QCheckBox* hold_ = nullptr;
  QCheckBox* mass_ = nullptr;
  QCheckBox* massShow_ = nullptr;       // "отобразить рассылку у пользователей"
  QPushButton* massButton_ = nullptr;   // "Адреса"
  QPushButton* send_ = nullptr;
  QAction* receipt_ = nullptr;
  std::vector<QAction*> charsets_;
  QWidget* lastTextField_ = nullptr;  // body or subject, whichever had the focus last
};

// Opens a compose window; it owns itself.
TSendMail* OpenCompose(core::Workspace& ws, util::Ui& ui, mail::ComposeRegistry& registry,
                       const mail::ComposeRequest& request, const ComposeHooks& hooks);

}  // namespace vondrel::app
