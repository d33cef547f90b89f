/*
 * The modal time interval dialog is a thin window over logs::IntervalModel. Every user action (a
 * period button, the all-time box, typing in either date field) goes to the model, and then
 * Refresh copies the model's state back into the widgets: texts, red marking, visibility,
 * read-only state and bold. EditInterval places the dialog from the placement table under
 * "GetTimeU" and runs it modally. It records the placement whatever the result and writes the
 * interval back only on accept.
 */
#include "app/logs/interval_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/form_placement.h"
#include "app/common/qt_text.h"
#include "util/dates.h"

namespace vondrel::app {
namespace {

using logs::IntervalChoice;
using logs::IntervalText;

constexpr const char* kFormName = "GetTimeU";

QString Text(IntervalText id) { return ToQt(logs::IntervalDialogText(id)); }

// Calls setFont only when the weight changes.
void SetBold(QWidget* w, bool bold) {
  QFont f = w->font();
  if (f.bold() == bold) return;
  f.setBold(bold);
  w->setFont(f);
}

// When not red, the text goes back to the application palette's colour for this widget, so typing
// a valid date clears the red.
void SetRed(QLineEdit* edit, bool red) {
  QPalette p = edit->palette();
  p.setColor(QPalette::Text, red ? QColor(Qt::red) : QApplication::palette(edit).color(QPalette::Text));
  edit->setPalette(p);
}

}  // namespace

TGetTimeU::TGetTimeU(const util::BigTime& interval, double today, QWidget* parent)
    : QDialog(parent), model_(interval, today) {
  setObjectName(kFormName);
  setWindowTitle(Text(IntervalText::kCaption));
  auto* top = new QVBoxLayout(this);
  top->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border that shrinks when the fields hide

  auto* range = new QGridLayout;
  range->addWidget(new QLabel(Text(IntervalText::kInterval)), 0, 0, 1, 4);
  fromLabel_ = new QLabel(Text(IntervalText::kFrom));
  toLabel_ = new QLabel(Text(IntervalText::kTo));
  from_ = new QLineEdit;
  to_ = new QLineEdit;
  from_->setObjectName("From");
  to_->setObjectName("To");
  hint_ = new QLabel(Text(IntervalText::kHint));
  range->addWidget(fromLabel_, 1, 0);
  range->addWidget(from_, 1, 1);
  range->addWidget(toLabel_, 1, 2);
  range->addWidget(to_, 1, 3);
  // The hint spans the three columns under the fields and hides with them.
  range->addWidget(hint_, 2, 1, 1, 3);
  top->addLayout(range);

  all_ = new QCheckBox(Text(IntervalText::kAllTime));
  all_->setObjectName("AllTime");
  top->addWidget(all_);

  // Each button is stored in choices_ at its IntervalChoice value and sends that value to the
  // model, then refreshes.
  auto addRow = [&](IntervalText label, std::initializer_list<IntervalChoice> buttons) {
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(Text(label));
    caption->setMinimumWidth(90);
    row->addWidget(caption);
    for (IntervalChoice c : buttons) {
      auto* b = new QPushButton(ToQt(logs::IntervalChoiceText(c)));
      choices_[static_cast<size_t>(c)] = b;
      row->addWidget(b);
      connect(b, &QPushButton::clicked, this, [this, c] {
        model_.Press(c);
        Refresh();
      });
    }
    row->addStretch();
    top->addLayout(row);
  };
  addRow(IntervalText::kLast,
         {IntervalChoice::kLast30, IntervalChoice::kLast90, IntervalChoice::kLast180, IntervalChoice::kLast360});
  addRow(IntervalText::kNow, {IntervalChoice::kNowMonth, IntervalChoice::kNowYear});
  addRow(IntervalText::kPrevious, {IntervalChoice::kPrevMonth, IntervalChoice::kPrevYear});
  // The fixed-period button sits on a row of its own with no caption.
  auto* fixed = new QPushButton(ToQt(logs::IntervalChoiceText(IntervalChoice::kFixed)));
  choices_[static_cast<size_t>(IntervalChoice::kFixed)] = fixed;
  connect(fixed, &QPushButton::clicked, this, [this] {
    model_.Press(IntervalChoice::kFixed);
    Refresh();
  });
  top->addWidget(fixed);

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(Text(IntervalText::kOk));
  auto* cancel = new QPushButton(Text(IntervalText::kCancel));
  ok->setObjectName("Ok");
  cancel->setObjectName("Cancel");
  ok->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // toggled also fires when Refresh calls setChecked. Refresh does that only when the box differs
  // from the model.
  connect(all_, &QCheckBox::toggled, this, [this](bool on) {
    model_.SetAll(on);
    Refresh();
  });
  // textEdited fires only for the user's typing, not for Refresh's setText.
  connect(from_, &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.EditFrom(FromQt(t));
    Refresh();
  });
  connect(to_, &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.EditTo(FromQt(t));
    Refresh();
  });
  // The first Refresh shows the state the model derived from the given interval and today.
  Refresh();
}

QPushButton* TGetTimeU::choiceButton(IntervalChoice choice) const {
  // kNone has no button. Any other value indexes the zero-initialised array, so a value without a
  // button gives nullptr.
  return choice == IntervalChoice::kNone ? nullptr : choices_[static_cast<size_t>(choice)];
}

void TGetTimeU::Refresh() {
  const QString fromText = ToQt(model_.fromText()), toText = ToQt(model_.toText());
  // setText moves the cursor to the end and resets undo, so it is skipped when the text already
  // matches the model. This keeps typing undisturbed.
  if (from_->text() != fromText) from_->setText(fromText);
  if (to_->text() != toText) to_->setText(toText);
  SetRed(from_, model_.fromRed());
  SetRed(to_, model_.toRed());
  const bool visible = model_.fieldsVisible();
  for (QWidget* w : {static_cast<QWidget*>(from_), static_cast<QWidget*>(to_), static_cast<QWidget*>(fromLabel_),
                     static_cast<QWidget*>(toLabel_), static_cast<QWidget*>(hint_)}) {
    w->setVisible(visible);
  }
  from_->setReadOnly(!model_.fieldsEditable());
  to_->setReadOnly(!model_.fieldsEditable());
  if (all_->isChecked() != model_.allChecked()) all_->setChecked(model_.allChecked());
  SetBold(all_, model_.allBold());
  const IntervalChoice bold = model_.boldChoice();
  // Exactly the model's bold choice is made bold. Empty slots in choices_ are skipped.
  for (size_t i = 0; i < choices_.size(); ++i) {
    if (choices_[i]) SetBold(choices_[i], static_cast<IntervalChoice>(i) == bold);
  }
}

bool EditInterval(QWidget* parent, util::BigTime& interval, std::vector<store::TFSizes>& placements,
                  double today) {
  TGetTimeU dialog(interval, today, parent);
  // The dialog is laid out before ApplyFSize applies the saved placement.
  dialog.adjustSize();
  ApplyFSize(dialog, placements, kFormName, false, false);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The placement is recorded on Cancel as well as on Ok.
  RecordFSize(dialog, placements, kFormName, false);
  if (ok) interval = dialog.interval();
  return ok;
}

bool EditInterval(QWidget* parent, util::BigTime& interval, std::vector<store::TFSizes>& placements) {
  // Uses the current time as today, so relative ranges follow the clock.
  return EditInterval(parent, interval, placements, util::Now());
}

}  // namespace vondrel::app
