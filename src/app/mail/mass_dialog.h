// TSendMailM, "Адреса для рассылки": the modal dialog over a working copy of
// a mass list (book::MassDialogModel). Menu "Адреса" (add, paste, files,
// export, search panel, history), "Создать письмо на рассылку" in main
// mode, the list grid with Delete, "Ok" and "Отмена". Interface thread.
#pragma once
#include <QDialog>
#include <functional>

#include "book/mass/mass_dialog_model.h"
#include "mail/compose_request.h"
#include "util/ui.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QWidget;

namespace vondrel::app {

class TSendMailM : public QDialog {
  Q_OBJECT
 public:
  TSendMailM(book::MassDialogModel& model, util::Ui& ui, QWidget* parent = nullptr);

  // Opens a mass-mailing compose window ("Создать письмо на рассылку").
  std::function<void(const mail::ComposeRequest&)> openCompose;
  // The dialogs, replaceable by tests: the files to read, a file to write,
  // the typed addresses ("" cancels).
  std::function<std::vector<std::string>()> chooseFiles;
  std::function<std::string()> chooseSaveFile;
  std::function<std::string()> typeAddresses;

  QTableWidget* grid() const { return grid_; }
  void AddClipboard();
  void DeleteSelected();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Redraw();
  void Export(bool commas);

  book::MassDialogModel& model_;
  util::Ui& ui_;
  QTableWidget* grid_ = nullptr;
  QPlainTextEdit* history_ = nullptr;
  QWidget* searchPanel_ = nullptr;
  QCheckBox* clients_ = nullptr;
  QCheckBox* orders_ = nullptr;
};

// Opens the dialog on `list` in `mode`; on "Ok" (except view mode) the list
// is replaced by the dialog's. True when it was replaced.
bool OpenMassDialog(QWidget* parent, const book::ClientBook& book, util::Ui& ui, book::MassDialogMode mode,
                    book::MassList& list, std::function<void(const mail::ComposeRequest&)> openCompose);

}  // namespace vondrel::app
