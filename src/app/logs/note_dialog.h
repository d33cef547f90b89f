// TNoteAdd: the note dialog of a visitor ("Note"): the address choices, the
// cookie and the note's text. Interface thread only.
#pragma once
#include <QDialog>

#include <cstdint>
#include <vector>

#include "logs/view/note_dialog_model.h"
#include "store/records.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vondrel::app {

class TNoteAdd : public QDialog {
  Q_OBJECT
 public:
  // `visitor`: the address, host and cookie the note is for; its parts and
  // text preset the dialog (a note being changed).
  explicit TNoteAdd(const store::TNote& visitor, QWidget* parent = nullptr);

  // The "Ok" step: writes the note into notes (index -1: a new one) and
  // returns the index written, -1 when the text is empty.
  int32_t Apply(std::vector<store::TNote>& notes, int32_t index, int32_t today) const;

  const std::vector<logs::NoteChoice>& choices() const { return choices_; }
  QRadioButton* choiceButton(int i) const { return buttons_[static_cast<size_t>(i)]; }
  QLineEdit* cookieEdit() const { return cookie_; }
  QLineEdit* textEdit() const { return text_; }
  QPushButton* okButton() const { return ok_; }

 private:
  store::TNote visitor_;
  std::vector<logs::NoteChoice> choices_;
  std::vector<QRadioButton*> buttons_;
  QLineEdit* cookie_ = nullptr;
  QLineEdit* text_ = nullptr;
  QPushButton* ok_ = nullptr;
};

// Opens the dialog on `visitor` and, on "Ok", saves the note (`index` -1:
// a new note) and sets `changed`. True when a note was saved.
bool EditNote(QWidget* parent, std::vector<store::TNote>& notes, int32_t index, const store::TNote& visitor,
              bool& changed);

}  // namespace vondrel::app
