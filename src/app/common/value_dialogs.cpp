/*
 * Builds TAddValueS, a dialog for a name with an optional colour. Its state lives in
 * views::ValueNameModel and the widgets only mirror it. Each edit goes into the model first, then
 * Refresh copies Ok's enabled state, the error text and the swatch colour back. Ok and Enter
 * accept only while the model allows it. EditValue runs the dialog modally, applies and records
 * placements under "AddValueS" when given, and writes name and colour back only when the dialog is
 * accepted. InputText and EditValueOn are wrappers around EditValue.
 */
#include "app/common/value_dialogs.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/form_placement.h"
#include "app/common/list_surface.h"
#include "app/common/qt_text.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

// The same name serves as the dialog's objectName and as its placement key.
constexpr const char* kFormName = "AddValueS";

// Packs red into the low byte and blue into the third, so pure red (255,0,0) becomes 0x0000FF.
// ListSurface::ToColour reads colours back the other way.
int32_t ToBgr(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace

TAddValueS::TAddValueS(views::ValueNameModel model, QWidget* parent) : QDialog(parent), model_(std::move(model)) {
  setObjectName(kFormName);
  setWindowTitle(ToQt(model_.title()));
  auto* top = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(ToQt(model_.label())));
  edit_ = new QLineEdit(ToQt(model_.text()));
  edit_->setObjectName("ValueEdit");
  edit_->setMinimumWidth(220);
  row->addWidget(edit_, 1);
  swatch_ = new QPushButton;
  swatch_->setObjectName("Swatch");
  swatch_->setFixedSize(24, 24);
  swatch_->setFocusPolicy(Qt::NoFocus);
  swatch_->setVisible(model_.colourShown());  // hidden: the field takes its place
  row->addWidget(swatch_);
  top->addLayout(row);
  error_ = new QLabel;
  error_->setObjectName("ErrorLabel");
  error_->setStyleSheet("color: red");
  top->addWidget(error_);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton("Ok");
  ok_->setObjectName("Ok");
  ok_->setDefault(true);
  auto* cancel = new QPushButton(ToQt(util::chooseText(RU("Отмена"), "Cancel")));
  cancel->setObjectName("Cancel");
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  top->addLayout(buttons);

  // Opens the system chooser at the current colour. Cancelling it returns an invalid QColor, which
  // leaves colour untouched and returns false.
  chooseColour = [this](int32_t& colour) {
    const QColor c = QColorDialog::getColor(ListSurface::ToColour(colour), this);
    if (!c.isValid()) return false;
    colour = ToBgr(c);
    return true;
  };
  // Every keystroke updates the model before Refresh, so the error and Ok state follow the text as
  // it is typed.
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString& t) {
    model_.SetText(FromQt(t));
    Refresh();
  });
  connect(swatch_, &QPushButton::clicked, this, &TAddValueS::PickColour);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // Checks the model again instead of relying on the button's enabled state.
    if (model_.okEnabled()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The first Refresh sets Ok, the error text and the swatch to match the starting text before the
  // dialog is shown.
  Refresh();
}

void TAddValueS::PickColour() {
  int32_t colour = model_.colour();
  // The model changes only when a chooser is set and reports a choice.
  if (chooseColour && chooseColour(colour)) {
    model_.SetColour(colour);
    Refresh();
  }
}

void TAddValueS::Refresh() {
  ok_->setEnabled(model_.okEnabled());
  error_->setText(ToQt(model_.errorText()));
  // The swatch is restyled only while it is shown, that is, when the model has a colour.
  if (model_.colourShown())
    swatch_->setStyleSheet(QString("background-color: %1; border: 1px solid gray")
                               .arg(ListSurface::ToColour(model_.colour()).name()));
}

void TAddValueS::keyPressEvent(QKeyEvent* event) {
  // Enter presses "Ok" only while it is enabled; Escape presses "Cancel".
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Returning without calling QDialog::keyPressEvent keeps the base class from pressing the
    // default Ok button while it is disabled.
    if (model_.okEnabled()) accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool EditValue(QWidget* parent, const std::string& title, const std::string& label, int32_t& colour,
               std::string& name, const std::vector<std::string>& taken, std::vector<store::TFSizes>* placements) {
  TAddValueS dialog(views::ValueNameModel(title, label, name, colour, taken), parent);
  // adjustSize lays the dialog out before ApplyFSize gets it.
  dialog.adjustSize();
  if (placements) ApplyFSize(dialog, *placements, kFormName, false, false);
  const bool ok = dialog.exec() == QDialog::Accepted;
  // Placements are recorded whether the dialog was accepted or cancelled.
  if (placements) RecordFSize(dialog, *placements, kFormName, false);
  if (!ok) return false;
  // The result comes from the model, which holds the converted cp1251 text, not from the line
  // edit.
  name = dialog.model().text();
  colour = dialog.model().colour();
  return true;
}

bool InputText(QWidget* parent, const std::string& title, const std::string& label, std::string& text,
               const std::vector<std::string>& taken, std::vector<store::TFSizes>* placements) {
  // kNoColour hides the swatch, so this dialog asks for text only.
  int32_t colour = views::kNoColour;
  return EditValue(parent, title, label, colour, text, taken, placements);
}

views::EditValueFn EditValueOn(QWidget* parent, std::vector<store::TFSizes>* placements) {
  // Only the parent and placements pointers are captured, so both must outlive the returned
  // function.
  return [parent, placements](const std::string& title, const std::string& label, int32_t& colour, std::string& name,
                              const std::vector<std::string>& taken) {
    return EditValue(parent, title, label, colour, name, taken, placements);
  };
}

}  // namespace vondrel::app
