// The operation dialog TAddMoney over money::AddMoneyModel: name with the
// completion of earlier names, the category drop-down with its buttons,
// amount, date and note; in the full edition's goods purchase the goods item
// with "Выбрать", the count and the price. Interface thread.
#pragma once
#include <QDialog>
#include <vector>

#include "money/money_dialog_model.h"
#include "store/records.h"
#include "util/ui.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vondrel::app {

class TAddMoney : public QDialog {
  Q_OBJECT

 public:
  // `placements` (may be null) also places the name dialog of the category buttons.
  TAddMoney(money::AddMoneyModel& model, util::Ui& ui, std::vector<store::TFSizes>* placements,
            QWidget* parent = nullptr);

  QListWidget* suggestionList() const { return list_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RefreshPicker();
  void RefreshOk();
  void RefreshCount();
  void ShowSuggestions();
  void TakeSuggestion();

  money::AddMoneyModel& model_;
  util::Ui& ui_;
  std::vector<store::TFSizes>* placements_;
  QLineEdit* name_ = nullptr;
  QListWidget* list_ = nullptr;
  QComboBox* category_ = nullptr;
  QPushButton* change_ = nullptr;
  QPushButton* delete_ = nullptr;
  QLineEdit* amount_ = nullptr;
  QDateEdit* date_ = nullptr;
  QLineEdit* note_ = nullptr;
  QLineEdit* count_ = nullptr;
  QLineEdit* price_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// The dialog on `op`; on "Ok" `op` becomes the dialog's result and true is
// returned (a goods purchase of the full edition may then have been added
// to stock through `purchase`). The categories are edited in place whatever
// the answer.
bool EditMoney(QWidget* parent, store::TMoneys& op, const std::vector<store::TMoneys>& table,
               views::ColourList& categories, const money::MoneyLinks& links, util::Ui& ui,
               std::vector<store::TFSizes>* placements, const money::GoodsPurchaseLinks& purchase = {});

}  // namespace vondrel::app
