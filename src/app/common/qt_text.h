// The one crossing of program texts (cp1251) into Qt and back. Any thread.
#pragma once
#include <QString>
#include <string>

#include "util/cp1251.h"

namespace vondrel::app {

inline QString ToQt(const std::string& cp1251) { return QString::fromStdString(util::Cp1251ToUtf8(cp1251)); }
inline std::string FromQt(const QString& text) { return util::Utf8ToCp1251(text.toStdString()); }

}  // namespace vondrel::app
