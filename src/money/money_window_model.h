// The money window (TMoneyU) without widgets: its own view engine showing
// mode 10 with the money tab strip, the row interaction of that list, and
// every command of the window. The Qt window (app/money/money_window.h) owns one,
// lays out the widgets and plugs its dialogs into the hooks.
// Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "money/money_book.h"
#include "money/money_producer.h"
#include "money/money_search.h"
#include "store/data_file.h"
#include "util/big_time.h"
#include "util/ui.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

namespace vondrel::money {

// The window work of the commands; every hook may be empty (the step is then skipped).
struct MoneyWindowHooks {
  // The operation dialog on `op` (a new one's template or a copy of the
  // stored one); true on "Ok" with `op` replaced by the dialog's result.
  std::function<bool(store::TMoneys& op)> editOperation;
  // The interval dialog; true on "Ок" with the interval replaced.
  std::function<bool(util::BigTime& interval)> editInterval;
  // The row-action menu of a right press at surface point (x, y).
  std::function<void(const views::RowMenu& menu, int x, int y)> showMenu;
  std::function<void(const std::string& text)> copyText;
  // A find next found nothing: the warning sound.
  std::function<void()> beep;
  // A press on the list hides the search field.
  std::function<void()> hideSearchPanel;
  // The marking changed: the window title (Title()) may have changed.
  std::function<void()> titleChanged;
};

class MoneyWindowModel {
 public:
  MoneyWindowModel(MoneyBook& book, store::ProgramData& data, util::Ui& ui, const MoneyLinks& links);
  MoneyWindowModel(const MoneyWindowModel&) = delete;
  MoneyWindowModel& operator=(const MoneyWindowModel&) = delete;

  // N49Click: the lists are rebuilt and mode 10 is shown on a surface of
  // width x height; `layout` (the main engine's mode 10, read from the Data
  // file) gives the column widths, the last column taking the rest of the width.
  void Open(int width, int height, const views::TViewMode& layout);
  // The list surface is about to take a new width (before the engine's Resize).
  void SurfaceWidthChanging(int width);

  // SetAddMoney(index, type): the dialog for a new operation of `type`
  // (index -1, dated now) or for the stored operation `index`.
  void SetAddMoney(int32_t index, uint8_t type);
  // "Создать доход" / "Создать расход" / "Внесение товара".
  void AddMoney(uint8_t type) { SetAddMoney(-1, type); }
  // "Изменить": the dialog for the current row's operation; nothing without one.
  void EditMoney();
  // "Удалить" and the Delete key: the generic delete of the marked rows.
  void DeleteMoney();
  // Enter or ">" (find next) and Ctrl+Enter or "фильтр" (filter) in the
  // search field. Returns the find next's item, -1 for none or a filter.
  int RunSearch(const std::string& text, bool filter);
  // "Выделить" (clear false) / "Сбросить выделение" (clear true): the mark
  // of every marked row (or the current row).
  void CheckNow(bool clear);
  // "Показать выделенные": the marked operations into the filter folder.
  void ShowMarked();
  // Row action 52 "Фильтр по типу": the operations of the current row's category.
  void FilterByCategory();
  // "По месяцам" / "by Month".
  void SetByMonth(bool on);
  // "Интервал" / "Interval": the dialog, then the lists rebuilt. True when changed.
  bool ChooseInterval();
  // "Интервал" / "Interval" + " (" + the interval as text + ")".
  std::string IntervalCaption() const;
  // "Денежные операции" / "Money", with "  (" + the balance of the marked
  // operations + ")" when at least two are marked.
  std::string Title() const;
  // The operation of the current row, -1 none.
  int32_t CurrentRecord() const;

  MoneyBook& book() { return book_; }
  int currentTab() const { return engine.modes[views::kModeMoney].currentTab; }

  views::ViewEngine engine;
  views::ListInteraction rows;
  MoneyWindowHooks hooks;

 private:
  // The lists rebuilt (UpdateMoneys), the "Фильтр" tab hidden, the view built.
  void Rebuild();
  // The view of the current lists built again and repainted.
  void Refresh();
  // A filter query: when it found operations, the "Фильтр" tab is shown
  // with its first operation as the cursor.
  void FilterAndShow(const views::SearchQuery& query);
  // Scrolls so that the cursor's row is on the page, period rows counted.
  void FitCursor();
  void SelectRecord(int32_t record);

  MoneyBook& book_;
  store::ProgramData& data_;
  MoneyProducer producer_;
  MoneySearch search_;
};

}  // namespace vondrel::money
