// The money window TMoneyU: menus, tool bar, its own search field and the
// list surface of view mode 10, all over money::MoneyWindowModel. The
// main window opens it (N49Click) and closes it before its own close.
// Interface thread.
#pragma once
#include <QMainWindow>

#include "core/workspace.h"
#include "money/money_window_model.h"
#include "views/view_mode.h"

class QAction;
class QLineEdit;
class QMenu;
class QScrollBar;

namespace vondrel::app {

class ListSurface;

class TMoneyU : public QMainWindow {
  Q_OBJECT

 public:
  // `layout` is the main engine's mode 10: the column widths come from it
  // when the window opens and go back to it when it closes.
  TMoneyU(core::Workspace& ws, views::TViewMode& layout, QWidget* parent = nullptr);
  ~TMoneyU() override;

  // N49Click: the lists rebuilt, the window shown where it was left.
  void Open();
  // Ctrl+F: the search field shown empty with the keyboard (true) or hidden.
  void ShowSearchPanel(bool show);

  money::MoneyWindowModel& model() { return model_; }
  ListSurface* surface() const { return list_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenusAndToolBar();
  QAction* Command(QMenu* menu, const char* name, const std::string& russian, const char* english,
                   void (TMoneyU::*slot)());
  void SyncScrollBar();
  void ShowRowMenu(const views::RowMenu& menu, int x, int y);
  void RunSearch(bool filter);
  // Commands.
  void AddIncome() { model_.AddMoney(money::kIncome); }
  void AddExpense() { model_.AddMoney(money::kExpense); }
  void AddGoods() { model_.AddMoney(money::kGoodsPurchase); }
  void Edit() { model_.EditMoney(); }
  void Delete() { model_.DeleteMoney(); }
  void Search() { ShowSearchPanel(true); }
  void Mark() { model_.CheckNow(false); }
  void UnMark() { model_.CheckNow(true); }
  void MarkFilter() { model_.ShowMarked(); }
  void Interval();
  // Escape: hides the search field while it has the keyboard, else closes.
  void Escape();

  core::Workspace& ws_;
  views::TViewMode& layout_;
  money::MoneyWindowModel model_;
  ListSurface* list_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QWidget* searchPanel_ = nullptr;
  QLineEdit* searchEdit_ = nullptr;
  QAction* intervalAction_ = nullptr;
  QAction* byMonthAction_ = nullptr;
  bool opened_ = false;
};

}  // namespace vondrel::app
