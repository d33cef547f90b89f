/*
 * Hands a logged link to the desktop URL opener only when util::IsWebLink accepts it, and
 * otherwise reports it on the status line.
 */
#include "app/common/open_link.h"

#include <QDesktopServices>
#include <QUrl>

#include "app/common/qt_text.h"
#include "util/web_link.h"

namespace vondrel::app {

bool OpenLogLink(util::Ui& ui, const std::string& link) {
  if (!util::IsWebLink(link)) {
    ui.SetStatus(util::LinkNotOpenedText(link));
    return false;
  }
  QDesktopServices::openUrl(QUrl(ToQt(link)));
  return true;
}

}  // namespace vondrel::app
