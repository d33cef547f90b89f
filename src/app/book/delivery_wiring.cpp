// The main window's "Обновить состояние доставки" (N51), and the browser the
// delivery commands open tracking pages in.
#include <QAction>
#include <QDesktopServices>
#include <QUrl>

#include "app/shell/main_window.h"
#include "delivery/delivery.h"
#include "util/web_link.h"

namespace vondrel::app {

void TForm1::WireDelivery() {
  ws_.deliverySettings.openLink = [this](const std::string& link) {
    if (util::IsWebLink(link)) QDesktopServices::openUrl(QUrl(QString::fromStdString(link)));
    else ws_.ui().SetStatus(util::LinkNotOpenedText(link));
  };
  if (QAction* a = Action("N51"))
    connect(a, &QAction::triggered, this, [this] {
      if (delivery::UpdateDeliveryStates(ws_.deliverySettings, ws_.orderBook, ws_.ui()).checked == 0) return;
      engine_.CreateDataS();
      engine_.Repaint();
    });
}

}  // namespace vondrel::app
