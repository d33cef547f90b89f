/*
 * Builds a visitor's note dialog and turns its answers into a saved note. The constructor asks
 * logs::NoteAddressChoices for the address variants of the visitor and shows one radio button per
 * variant. It presets the button that logs::NoteChoiceOf picks for the visitor's parts and fills
 * the cookie and text edits from the visitor. Apply reads the checked button's parts, copies the
 * visitor with the edited cookie and hands both to logs::SaveNote. EditNote runs the dialog
 * modally and calls Apply only after Ok.
 */
#include "app/logs/note_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/common/qt_text.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::app {

using util::chooseText;

TNoteAdd::TNoteAdd(const store::TNote& visitor, QWidget* parent)
    : QDialog(parent), visitor_(visitor), choices_(logs::NoteAddressChoices(visitor)) {
  setObjectName("NoteAdd");
  setWindowTitle(ToQt(chooseText(RU("Заметка"), "Note")));
  auto* layout = new QVBoxLayout(this);
  // A button starts checked only when its position equals chosen, so a value outside 0..size-1
  // leaves every button unchecked.
  const int chosen = logs::NoteChoiceOf(choices_, visitor.parts);
  for (size_t i = 0; i < choices_.size(); ++i) {
    auto* b = new QRadioButton(ToQt(choices_[i].text), this);
    b->setObjectName(QString("Choice%1").arg(i));
    b->setChecked(static_cast<int>(i) == chosen);
    buttons_.push_back(b);
    layout->addWidget(b);
  }
  auto* form = new QFormLayout;
  cookie_ = new QLineEdit(ToQt(visitor.cookie), this);
  cookie_->setObjectName("CookieEdit");
  form->addRow(new QLabel("Cookie:", this), cookie_);
  text_ = new QLineEdit(ToQt(visitor.text), this);
  text_->setObjectName("TextEdit");
  text_->setMinimumWidth(360);
  form->addRow(text_);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton("Ok", this);
  ok_->setObjectName("OkButton");
  ok_->setDefault(true);
  auto* cancel = new QPushButton(ToQt(chooseText(RU("Отмена"), "Cancel")), this);
  cancel->setObjectName("CancelButton");
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Ok is enabled only while the text is non-empty. It is set once here for the preset text, and
  // the textChanged connection below keeps it in step afterwards.
  ok_->setEnabled(!text_->text().isEmpty());
  connect(text_, &QLineEdit::textChanged, this, [this](const QString& t) { ok_->setEnabled(!t.isEmpty()); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  text_->setFocus();
}

int32_t TNoteAdd::Apply(std::vector<store::TNote>& notes, int32_t index, int32_t today) const {
  // 4 is the parts value used when no button is checked, as with an empty choice list. The buttons
  // share one parent and are auto-exclusive, so at most one of them matches.
  uint8_t parts = 4;
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) parts = choices_[i].parts;
  // The copy keeps the visitor's address and host, and only the cookie comes from the edit. Text
  // and parts go to SaveNote as separate arguments.
  store::TNote note = visitor_;
  note.cookie = FromQt(cookie_->text());
  return logs::SaveNote(notes, index, note, FromQt(text_->text()), parts, today);
}

bool EditNote(QWidget* parent, std::vector<store::TNote>& notes, int32_t index, const store::TNote& visitor,
              bool& changed) {
  TNoteAdd dialog(visitor, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // today is util::Now() floored to an integer. A negative index from Apply means nothing was
  // written, so changed is left untouched and false is returned.
  if (dialog.Apply(notes, index, static_cast<int32_t>(std::floor(util::Now()))) < 0) return false;
  changed = true;
  return true;
}

}  // namespace vondrel::app
