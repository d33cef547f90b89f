// TSendMailM, "Адреса для рассылки": the modal dialog over a working copy of
// a mass list (book::MassDialogModel). Menu "Адреса" (add, paste, files,
// export, search panel, history), "Создать письмо на рассылку" in main
// mode, the list grid with Delete, "Ok" and "Отмена". Interface thread.
#pragma once
#include <QDialog>
#include <functional>

#include "book/mass/mass_dialog_model.h"
#include "mail/compose_request.h"
#include "util/big_time.h"
#include "views/choice_list.h"
#include "util/ui.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QWidget;

namespace vondrel::core {
class Workspace;
}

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
  // The search panel's choosers: the interval dialog for the period, the
  // entries of a selection kind and the check-list dialog; empty: the
  // period and filters stay as they are.
  std::function<bool(util::BigTime&)> editPeriod;
  std::function<std::vector<views::SelectionSource>(int kind)> selectionSources;
  std::function<bool(std::vector<views::ChoiceEntry>&)> chooseValues;

  QTableWidget* grid() const { return grid_; }
  void AddClipboard();
  void DeleteSelected();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Redraw();
  void Export(bool commas);
  void BuildSearchPanel(QLayout* layout);
  // Edits `filter` in the check-list chooser of selection `kind`.
  void EditFilter(book::MassFilter& filter, int kind);

  book::MassDialogModel& model_;
  util::Ui& ui_;
  QTableWidget* grid_ = nullptr;
  QPlainTextEdit* history_ = nullptr;
  QWidget* searchPanel_ = nullptr;
  QCheckBox* clients_ = nullptr;
  QCheckBox* orders_ = nullptr;
};

// The entries of a search filter's selection kind with the keys the records
// store: goods indices, country numbers, order sources, client groups and
// order folders (1 to 3).
std::vector<views::SelectionSource> MassFilterSources(core::Workspace& ws, int kind);

// Opens the dialog on `list` in `mode`; on "Ok" (except view mode) the list
// is replaced by the dialog's. True when it was replaced.
bool OpenMassDialog(QWidget* parent, core::Workspace& ws, util::Ui& ui, book::MassDialogMode mode,
                    book::MassList& list, std::function<void(const mail::ComposeRequest&)> openCompose);

}  // namespace vondrel::app
