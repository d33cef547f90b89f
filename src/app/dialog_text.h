// Small helpers of the dialogs: a Russian/English pair of UTF-8 source
// texts as the QString the interface language picks, and naming a widget
// as it is made. Interface thread.
#pragma once
#include <QString>

#include "app/qt_text.h"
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

}  // namespace vondrel::app
