// The price-list window (TUPrice) without widgets: the page list (upper
// grid), the chosen option list (lower grid), their rows and current rows,
// and every command of the window. The lists are the workspace's and are
// changed in place; `changed` tells the owner to save the Price file.
// Interface thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"
#include "util/ui.h"

namespace vondrel::price {

enum PriceGrid : int { kPageGrid = 0, kOptionGrid = 1 };

// What a grid row shows.
struct PriceCells {
  std::string number;  // row number from 1
  std::string name;
  std::string price;   // no decimals, "" when 0 or a text row
  bool goods = false;  // "G": the row refers to a goods item
  bool addName = false;
  bool enabled = false;
  bool bold = false;   // the price cell is empty
  bool grey = false;   // disabled: RGB 120, 120, 120
};

class PriceWindowModel {
 public:
  PriceWindowModel(store::TPriceBook& book, const std::vector<store::TGoods>& goods);

  // N17Click: the page list made when missing; option list 1 chosen when
  // none is and one exists.
  void Open();
  // Names of lists 1 and up, in order (the drop-down).
  std::vector<std::string> OptionListNames() const;
  int chosenList() const { return chosen_; }  // 1.., -1 none
  void ChooseList(int list);
  // "Создать": an empty option list `name`, chosen. False (nothing made)
  // for an empty or used name.
  bool CreateList(const std::string& name);
  // "Удалить" beside the drop-down: asks "Удалить <name> ?"; true when
  // removed (the first remaining list is chosen).
  bool DeleteList(util::Ui& ui);

  int RowCount(PriceGrid grid) const;
  PriceCells Cells(PriceGrid grid, int row) const;
  const store::TStringPrice* Row(PriceGrid grid, int row) const;
  int currentRow(PriceGrid grid) const;
  // A click: selects `row`, none when it is out of range.
  void SelectRow(PriceGrid grid, int row);

  // "Добавить строку" / a plain option: a text row, appended and current.
  void AddText(PriceGrid grid, const std::string& text);
  // "Добавить" from the goods picker: a row for goods item `goodsIndex`
  // (its name), kit from the picker's "в комплект" (page list only).
  void AddGood(PriceGrid grid, int32_t goodsIndex, bool kit);
  // "Удалить" under a grid: asks "Удалить <row name> ?" and removes the
  // current row; none is current afterwards. False when nothing was removed.
  bool DeleteRow(PriceGrid grid, util::Ui& ui);
  // Dragging: the row at `from` moves to `to`, the rows between shift by one.
  void MoveRow(PriceGrid grid, int from, int to);
  void ToggleEnabled(PriceGrid grid, int row);
  // Lower grid: "Add" toggles addName, "G" makes the row a text row.
  void ToggleAddName(int row);
  void MakeTextRow(int row);
  // Editing in place ("Название" of the lower grid).
  void SetName(PriceGrid grid, int row, const std::string& name);
  // The two text boxes: the current page row's description and code.
  void SetDescription(const std::string& text);
  void SetCode(const std::string& text);

  const std::vector<store::TGoods>& goods() const { return goods_; }

  bool changed = false;

 private:
  store::TPrices* List(PriceGrid grid);
  const store::TPrices* List(PriceGrid grid) const;
  store::TStringPrice* MutableRow(PriceGrid grid, int row);

  store::TPriceBook& book_;
  const std::vector<store::TGoods>& goods_;
  int chosen_ = -1;
  int current_[2] = {-1, -1};
};

}  // namespace vondrel::price
