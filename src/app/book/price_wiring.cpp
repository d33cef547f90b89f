// The main window's "Прайс" (N17 and its tool button): the price-list window
// over the workspace's lists; a changed Price file is written when the
// window closes (and again at exit when that failed).
#include <QAction>

#include "app/book/price_window.h"
#include "app/shell/main_window.h"
#include "store/kinds.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {

void TForm1::WirePrice() {
  for (const char* name : {"N17", "ToolButton14"}) {
    QAction* a = Action(name);
    if (!a) continue;
    connect(a, &QAction::triggered, this, [this] {
      bool changed = false;
      OpenPriceWindow(this, ws_.prices, ws_.goodsBook, ws_.data, ws_.ui(), ws_.folders[core::dataFolder], changed);
      if (!changed) return;
      ws_.pricesChanged = true;
      store::WholeFileStore* files = ws_.wholeFiles();
      if (!files) return;
      const util::Status saved = files->SaveFileData2(store::kKindPrice);
      if (saved) ws_.pricesChanged = false;
      else ws_.ui().SetStatus(util::WithReasonInLine(util::chooseText(RU("Файл Price не сохранён"),
                                                                      "The Price file was not saved"), saved));
    });
  }
}

}  // namespace vondrel::app
