// The main window's "Импорт заказов (*.TXT)" (TXT1Click): an export file of a
// registration service chosen and imported into clients and orders; and the
// products window as the order import's question for an unknown product code.
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

#include "app/book/client_shell.h"
#include "app/book/products_window.h"
#include "app/common/qt_text.h"
#include "app/shell/main_window.h"
#include "util/cp1251.h"

namespace vondrel::app {

void TForm1::WireOrderImport() {
  ws_.orderImport.askProductName = [this](int source, const std::string& code) {
    std::string name;
    // Cancelling keeps whatever name the dialog holds.
    AskProductName(this, ws_.goodsBook, code, source, name);
    return name;
  };
  QAction* a = Action("TXT1");
  if (!a) return;
  connect(a, &QAction::triggered, this, [this] {
    static QString lastFolder;  // the folder last used for this import, for this run
    QString filter = "Text (*.txt)";
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), lastFolder, "All files (*);;Text (*.txt)", &filter);
    if (path.isEmpty()) return;
    lastFolder = QFileInfo(path).absolutePath();
    const book::OrderTextImport r = ws_.orderImport.ImportOrderFile(path.toStdString());
    if (r.recognised && clients_) clients_->ShowClientView();
  });
}

}  // namespace vondrel::app
