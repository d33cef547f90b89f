/*
 * Builds TAddMoney, a Qt view over money::AddMoneyModel for one money operation. Each edit field
 * writes its text into the model as it changes. After any model change, the Refresh methods pull
 * state back: the category list and its button states, whether Ok is enabled, and the count
 * field's colour. The name field has its own completion list: typing asks the model whether to
 * show suggestions, and the event filter moves Down, Enter, Backspace, Left and Escape between the
 * field and the list. EditMoney owns the model for one run; it builds the dialog, restores and
 * records its placement under AddMoney, and copies the model's result into the operation only when
 * the dialog is accepted.
 */
#include "app/money/money_dialog.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/common/form_placement.h"
#include "app/common/list_surface.h"
#include "app/common/qt_text.h"
#include "app/common/value_dialogs.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

// Used both as the object name and as the key of the saved placement.
constexpr const char* kFormName = "AddMoney";
// The suggestion list grows to this many rows, then scrolls.
constexpr int kSuggestionRows = 8;

// Picks the Russian or English text through util::chooseText and converts it to QString.
QString Text(const std::string& russian, const char* english) { return ToQt(util::chooseText(russian, english)); }

}  // namespace

TAddMoney::TAddMoney(money::AddMoneyModel& model, util::Ui& ui, std::vector<store::TFSizes>* placements,
                     QWidget* parent)
    : QDialog(parent), model_(model), ui_(ui), placements_(placements) {
  setObjectName(kFormName);
  setWindowTitle(ToQt(model_.Caption()));
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  top->addLayout(grid);
  int row = 0;
  // Captures row by reference, so each label lands in the current row; every field then advances
  // row after adding its widget, which is why the label call must come first.
  auto label = [&](const QString& text) { grid->addWidget(new QLabel(text), row, 0); };

  label(ToQt(model_.NameLabel()));
  name_ = new QLineEdit(ToQt(model_.nameText()));
  name_->setObjectName("NameEdit");
  name_->setReadOnly(model_.nameReadOnly());
  name_->setMinimumWidth(320);
  // Only the goods form creates count_ and price_; elsewhere they stay null, so RefreshCount is
  // reached only from this branch and the count field's signal.
  if (model_.goodsForm()) {
    // The name spans columns 1–3 here to leave column 4 for the pick button; in the other form it
    // spans 1–4.
    grid->addWidget(name_, row, 1, 1, 3);
    auto* pick = new QPushButton(Text(RU("Выбрать"), "Choose"));
    pick->setObjectName("PickGoods");
    // Keeps Ok as the only default button, so Enter in a field does not press this one.
    pick->setAutoDefault(false);
    grid->addWidget(pick, row++, 4);
    connect(pick, &QPushButton::clicked, this, [this] {
      // When the model reports no pick, the name and Ok state stay as they are.
      if (!model_.PickGoods()) return;
      name_->setText(ToQt(model_.nameText()));
      RefreshOk();
    });
    label(Text(RU("Количество:"), "Count:"));
    count_ = new QLineEdit(ToQt(model_.countText));
    count_->setObjectName("CountEdit");
    grid->addWidget(count_, row++, 1);
    label(Text(RU("Цена:"), "Price:"));
    price_ = new QLineEdit(ToQt(model_.priceText));
    price_->setObjectName("PriceEdit");
    grid->addWidget(price_, row++, 1);
    connect(count_, &QLineEdit::textChanged, this, [this](const QString& t) {
      model_.countText = FromQt(t);
      // The count colour and Ok's state both depend on the count text, so both are refreshed.
      RefreshCount();
      RefreshOk();
    });
    connect(price_, &QLineEdit::textChanged, this, [this](const QString& t) { model_.priceText = FromQt(t); });
    // Colours a count that the model already filled in.
    RefreshCount();
  } else {
    grid->addWidget(name_, row++, 1, 1, 4);
  }

  label(Text(RU("Тип:"), "Type:"));
  category_ = new QComboBox;
  category_->setObjectName("CategoryCombo");
  // Column is set but row is not advanced, so the three buttons share the category row; the last
  // one advances it.
  grid->addWidget(category_, row, 1);
  auto* add = new QPushButton(Text(RU("Добавить"), "New"));
  add->setObjectName("CategoryAdd");
  change_ = new QPushButton(Text(RU("Изменить"), "Edit"));
  change_->setObjectName("CategoryEdit");
  delete_ = new QPushButton(Text(RU("Удалить"), "Delete"));
  delete_->setObjectName("CategoryDelete");
  for (QPushButton* b : {add, change_, delete_}) b->setAutoDefault(false);
  grid->addWidget(add, row, 2);
  grid->addWidget(change_, row, 3);
  grid->addWidget(delete_, row++, 4);

  label(Text(RU("Сумма:"), "Amount:"));
  amount_ = new QLineEdit(ToQt(model_.amountText));
  amount_->setObjectName("AmountEdit");
  grid->addWidget(amount_, row++, 1);

  label(Text(RU("Дата:"), "Date:"));
  date_ = new QDateEdit;
  date_->setObjectName("DateEdit");
  date_->setDisplayFormat("dd.MM.yyyy");
  date_->setCalendarPopup(true);
  // The model's date is split into year, month and day for QDateEdit.
  const util::DateParts d = util::DecodeDateTime(model_.date());
  date_->setDate(QDate(d.year, d.month, d.day));
  grid->addWidget(date_, row++, 1);

  label(Text(RU("Примечание:"), "Note:"));
  note_ = new QLineEdit(ToQt(model_.noteText));
  note_->setObjectName("NoteEdit");
  grid->addWidget(note_, row++, 1, 1, 4);

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton("Ok");
  ok_->setObjectName("Ok");
  ok_->setDefault(true);
  auto* cancel = new QPushButton(Text(RU("Отмена"), "Cancel"));
  cancel->setObjectName("Cancel");
  cancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  top->addLayout(buttons);

  // The completion list opens under the name field, over the rows below.
  list_ = new QListWidget(this);
  list_->setObjectName("SuggestionList");
  list_->hide();
  // Both widgets' keys go through eventFilter below.
  name_->installEventFilter(this);
  list_->installEventFilter(this);

  // textEdited fires only on user typing, so the setText calls after a pick or suggestion do not
  // reopen the list.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (model_.SetName(FromQt(t))) ShowSuggestions();
    RefreshOk();
  });
  connect(list_, &QListWidget::itemActivated, this, [this] { TakeSuggestion(); });
  // activated fires only on a user choice; the model picks the category, then the combo is
  // refilled from it.
  connect(category_, &QComboBox::activated, this, [this](int index) {
    model_.ChooseCategory(index);
    RefreshPicker();
  });
  connect(add, &QPushButton::clicked, this, [this] {
    // EditValueOn asks for the name, placed with placements_; the model returns true only if the
    // categories changed.
    if (model_.AddCategory(EditValueOn(this, placements_))) RefreshPicker();
  });
  connect(change_, &QPushButton::clicked, this, [this] {
    if (model_.ChangeCategory(EditValueOn(this, placements_))) RefreshPicker();
  });
  connect(delete_, &QPushButton::clicked, this, [this] {
    if (model_.DeleteCategory(ui_)) RefreshPicker();
  });
  connect(amount_, &QLineEdit::textChanged, this, [this](const QString& t) { model_.amountText = FromQt(t); });
  connect(note_, &QLineEdit::textChanged, this, [this](const QString& t) { model_.noteText = FromQt(t); });
  connect(date_, &QDateEdit::dateChanged, this,
          [this](const QDate& date) { model_.SetDate(date.year(), date.month(), date.day()); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    // Checks the model again before accepting; OfferStock runs while the dialog is still open.
    if (!model_.OkEnabled()) return;
    model_.OfferStock(ui_);
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Fills the category combo and Ok state for the starting values.
  RefreshPicker();
  RefreshOk();
}

void TAddMoney::RefreshPicker() {
  const views::Picker& p = model_.picker();
  // Blocks the combo's signals while it is cleared and refilled.
  QSignalBlocker block(category_);
  category_->clear();
  for (const views::PickerEntry& e : p.entries) {
    category_->addItem(ToQt(e.name));
    // Each category's colour becomes its item's text colour.
    category_->setItemData(category_->count() - 1, ListSurface::ToColour(e.colour), Qt::ForegroundRole);
  }
  category_->setCurrentIndex(p.chosen);
  category_->setEnabled(p.enabled);
  change_->setEnabled(p.changeEnabled);
  delete_->setEnabled(p.deleteEnabled);
}

void TAddMoney::RefreshOk() { ok_->setEnabled(model_.OkEnabled()); }

void TAddMoney::RefreshCount() {
  QPalette palette = count_->palette();
  // Red while the model reports the count missing, otherwise the application's normal text colour.
  palette.setColor(QPalette::Text, model_.countMissing() ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::Text));
  count_->setPalette(palette);
}

void TAddMoney::ShowSuggestions() {
  list_->clear();
  for (const std::string& s : model_.suggestions()) list_->addItem(ToQt(s));
  // An empty result hides the list instead of showing an empty box.
  if (list_->count() == 0) {
    list_->hide();
    return;
  }
  const int rowHeight = list_->sizeHintForRow(0);
  // Row height times at most 8 rows plus 4 pixels; e.g. 12 suggestions at 18 pixels give 18 × 8 +
  // 4 = 148.
  const int height = rowHeight * std::min(list_->count(), kSuggestionRows) + 4;
  // The name field's bottom-left corner in dialog coordinates, so the list opens directly below
  // it.
  const QPoint at = name_->mapTo(this, QPoint(0, name_->height()));
  list_->setGeometry(at.x(), at.y(), name_->width(), height);
  list_->show();
  // Brings the list above the later widgets it overlaps.
  list_->raise();
}

void TAddMoney::TakeSuggestion() {
  // The item is read before hiding; with no current row the list just closes and focus returns to
  // the name.
  QListWidgetItem* item = list_->currentItem();
  list_->hide();
  name_->setFocus();
  if (!item) return;
  // The model may also set the category, so the picker is refreshed along with the name.
  model_.TakeSuggestion(FromQt(item->text()));
  name_->setText(ToQt(model_.nameText()));
  RefreshPicker();
  RefreshOk();
}

bool TAddMoney::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled here; everything else goes to the base class.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // While the list is open, Down moves into it on its first row, and Enter only closes it;
  // consuming Enter keeps it from pressing Ok.
  if (watched == name_ && list_->isVisible()) {
    if (key->key() == Qt::Key_Down) {
      list_->setFocus();
      list_->setCurrentRow(0);
      return true;
    }
    if (enter) {
      list_->hide();
      return true;
    }
  } else if (watched == list_) {
    if (enter) {
      TakeSuggestion();
      return true;
    }
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Left || key->key() == Qt::Key_Escape) {
      list_->hide();
      name_->setFocus();
      return true;
    }
  }
  // Other keys reach the widgets as usual.
  return QDialog::eventFilter(watched, event);
}

bool EditMoney(QWidget* parent, store::TMoneys& op, const std::vector<store::TMoneys>& table,
               views::ColourList& categories, const money::MoneyLinks& links, util::Ui& ui,
               std::vector<store::TFSizes>* placements, const money::GoodsPurchaseLinks& purchase) {
  // The model works on op, but changes reach op only through Result below.
  money::AddMoneyModel model(op, table, categories, links, purchase);
  TAddMoney dialog(model, ui, placements, parent);
  // Sized to its content first, so a saved placement can then override the computed size.
  dialog.adjustSize();
  if (placements) ApplyFSize(dialog, *placements, kFormName, false, false);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The placement is recorded whether the dialog was accepted or cancelled.
  if (placements) RecordFSize(dialog, *placements, kFormName, false);
  if (ok) op = model.Result();
  return ok;
}

}  // namespace vondrel::app
