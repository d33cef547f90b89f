// Small parts of the dialogs: a Russian/English pair of UTF-8 source texts
// as the QString the interface language picks, naming a widget as it is
// made, and the row of "Ok" and cancel buttons. Interface thread.
#pragma once
#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;

#include "app/common/qt_text.h"
#include "util/lang.h"

namespace vondrel::app {

inline QString Choose(const char* ru, const char* en) {
  return ToQt(util::chooseText(util::Utf8ToCp1251(ru), en));
}

template <typename W>
W* Named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// Appends a right-aligned row of "Ok" (the default button, named "Ok") and
// `cancelText` ("Cancel") to `layout`, wired to accept and reject; returns "Ok".
QPushButton* AddOkCancel(QDialog* dialog, QBoxLayout* layout, const QString& cancelText);

}  // namespace vondrel::app
