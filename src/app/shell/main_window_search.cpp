// The main window's search: the panel, "Поиск" (Ctrl+F), "Показать
// выделенные" (Ctrl+P), the warning sound and the resets of the search start.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>

#include "app/common/list_surface.h"
#include "app/shell/main_window.h"
#include "app/common/qt_ui.h"
#include "app/shell/search_panel.h"

namespace vondrel::app {

void TForm1::WireSearch() {
  core::SearchView view{engine_, rows_.state, &rows_.selection, [this] {
                          engine_.CreateDataS();
                          engine_.Repaint();
                        },
                        {}};
  searchPanel_->Attach(ws_.search, view, &ui_, [this] { return engine_.currentMode; });
  searchPanel_->showToolBar = [this] {
    if (toolBar_->isHidden()) Action("N60")->setChecked(true);
  };
  searchPanel_->ShowSearchPanel(false);  // until "Поиск" asks for it
  ws_.search.beep = [] { QApplication::beep(); };
  rows_.hooks.hideSearchPanel = [this] {
    if (searchPanel_->IsShown()) searchPanel_->ShowSearchPanel(false);
  };
  core::ResetSearchStartOnSwitch(engine_, rows_.state);
  // The traffic reports filter only through Ctrl+Enter.
  core::OnModeOrTabSwitch(engine_, [this](int mode) {
    searchPanel_->filterButton()->setEnabled(mode != views::kModeTrafficReports);
  });

  QAction* find = Action("N33");
  find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(find, &QAction::triggered, this, [this] { searchPanel_->ShowSearchPanel(true); });

  QAction* marked = Action("N47");
  marked->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  connect(marked, &QAction::triggered, this, [this] { searchPanel_->SearchData("", true); });
  // This edition hides the entry; its key works as a hidden menu entry's does.
  auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
  key->setObjectName("ShowMarkedKey");
  connect(key, &QShortcut::activated, marked, &QAction::trigger);
  auto follow = [marked, key] { key->setEnabled(!marked->isVisible()); };
  connect(marked, &QAction::visibleChanged, this, follow);
  follow();
}

}  // namespace vondrel::app
