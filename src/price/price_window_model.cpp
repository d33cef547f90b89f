/*
 * The price window's state and commands, kept apart from any widgets. The model edits the
 * workspace's price book in place: list 0 is the page list behind the upper grid, and lists from 1
 * up are option lists, one of which is chosen for the lower grid. chosen_ holds the chosen option
 * list (or -1), and current_ holds each grid's current row. Every accessor and command resolves
 * its grid through List, so a grid without a list makes the command do nothing. Commands that
 * alter the book set changed. Goods are only read, looked up by index for names and prices.
 */
#include "price/price_window_model.h"

#include <algorithm>
#include <utility>

#include "price/price_page.h"
#include "util/cp1251.h"

namespace vondrel::price {

PriceWindowModel::PriceWindowModel(store::TPriceBook& book, const std::vector<store::TGoods>& goods)
    : book_(book), goods_(goods) {}

// Repairs the choice after the lists change: a chosen_ past the end falls back to list 1 when one
// exists, else -1. For example, three lists with chosen_ 5 give 1.
void PriceWindowModel::Open() {
  if (book_.lists.empty()) book_.lists.emplace_back();
  if (chosen_ < 1 && book_.lists.size() > 1) chosen_ = 1;
  if (chosen_ >= static_cast<int>(book_.lists.size())) chosen_ = book_.lists.size() > 1 ? 1 : -1;
}

// Index i of the result is list i + 1, matching chosenList().
std::vector<std::string> PriceWindowModel::OptionListNames() const {
  std::vector<std::string> names;
  for (size_t i = 1; i < book_.lists.size(); ++i) names.push_back(book_.lists[i].name);
  return names;
}

// List 0 can never be chosen here, and any other out-of-range value clears the choice. The lower
// grid's current row is dropped because it indexed the previous list.
void PriceWindowModel::ChooseList(int list) {
  chosen_ = list >= 1 && list < static_cast<int>(book_.lists.size()) ? list : -1;
  current_[kOptionGrid] = -1;
}

// Names are compared only with option lists. Open first makes sure list 0 exists, so the new
// list's index is at least 1 and ChooseList accepts it.
bool PriceWindowModel::CreateList(const std::string& name) {
  if (name.empty()) return false;
  for (size_t i = 1; i < book_.lists.size(); ++i)
    if (book_.lists[i].name == name) return false;
  Open();
  book_.lists.push_back(store::TPrices{name, {}});
  ChooseList(static_cast<int>(book_.lists.size()) - 1);
  changed = true;
  return true;
}

bool PriceWindowModel::DeleteList(util::Ui& ui) {
  if (chosen_ < 1) return false;
  if (!ui.MessageBoxYN(RU("Удалить ") + book_.lists[static_cast<size_t>(chosen_)].name + " ?")) return false;
  // After the erase, lists above the deleted one shift down by one, and list 1 is chosen if any
  // option list remains.
  book_.lists.erase(book_.lists.begin() + chosen_);
  ChooseList(book_.lists.size() > 1 ? 1 : -1);
  changed = true;
  return true;
}

store::TPrices* PriceWindowModel::List(PriceGrid grid) {
  // Shares the const lookup; the const_cast only removes the const that as_const added.
  return const_cast<store::TPrices*>(std::as_const(*this).List(grid));
}

const store::TPrices* PriceWindowModel::List(PriceGrid grid) const {
  // The page grid always maps to list 0 and the option grid to the chosen list; a null result
  // makes every command on that grid do nothing.
  if (grid == kPageGrid) return book_.lists.empty() ? nullptr : &book_.lists[0];
  return chosen_ >= 1 && chosen_ < static_cast<int>(book_.lists.size()) ? &book_.lists[static_cast<size_t>(chosen_)]
                                                                        : nullptr;
}

int PriceWindowModel::RowCount(PriceGrid grid) const {
  const store::TPrices* l = List(grid);
  return l ? static_cast<int>(l->rows.size()) : 0;
}

const store::TStringPrice* PriceWindowModel::Row(PriceGrid grid, int row) const {
  const store::TPrices* l = List(grid);
  return l && row >= 0 && row < static_cast<int>(l->rows.size()) ? &l->rows[static_cast<size_t>(row)] : nullptr;
}

store::TStringPrice* PriceWindowModel::MutableRow(PriceGrid grid, int row) {
  return const_cast<store::TStringPrice*>(Row(grid, row));
}

PriceCells PriceWindowModel::Cells(PriceGrid grid, int row) const {
  PriceCells c;
  const store::TStringPrice* r = Row(grid, row);
  if (!r) return c;
  c.number = std::to_string(row + 1);
  c.enabled = r->enabled != 0;
  c.grey = !c.enabled;
  c.addName = r->addName != 0;
  // A row can keep a goods index the goods vector no longer reaches. It still counts as a goods
  // row, but it shows its own name and no price.
  const bool valid = r->goodsIndex >= 0 && static_cast<size_t>(r->goodsIndex) < goods_.size();
  c.goods = r->goodsIndex >= 0;
  if (valid) {
    const store::TGoods& g = goods_[static_cast<size_t>(r->goodsIndex)];
    // The upper grid shows the goods name and the lower grid the row's own name. The lower grid
    // prefers a nonzero second price, so Pad at 40 with a second price of 35 shows "35".
    c.name = grid == kPageGrid ? g.name : r->name;
    const double price = grid == kOptionGrid && g.secondPrice != 0 ? g.secondPrice : g.price;
    if (price != 0) c.price = PriceText(price);
  } else {
    c.name = r->name;
  }
  c.bold = c.price.empty();
  return c;
}

int PriceWindowModel::currentRow(PriceGrid grid) const {
  // The stored row is checked against the current count, since the list can shrink under it; -1
  // stays -1.
  return current_[grid] < RowCount(grid) ? current_[grid] : -1;
}

void PriceWindowModel::SelectRow(PriceGrid grid, int row) {
  current_[grid] = row >= 0 && row < RowCount(grid) ? row : -1;
}

namespace {
store::TStringPrice NewRow(int32_t goodsIndex, const std::string& name) {
  store::TStringPrice r;
  r.goodsIndex = goodsIndex;
  r.enabled = 1;
  r.name = name;
  r.description = name;
  r.code = "%good%";
  return r;
}
}  // namespace

void PriceWindowModel::AddText(PriceGrid grid, const std::string& text) {
  store::TPrices* l = List(grid);
  if (!l) return;
  l->rows.push_back(NewRow(-1, text));
  current_[grid] = static_cast<int>(l->rows.size()) - 1;
  changed = true;
}

void PriceWindowModel::AddGood(PriceGrid grid, int32_t goodsIndex, bool kit) {
  store::TPrices* l = List(grid);
  if (!l || goodsIndex < 0 || static_cast<size_t>(goodsIndex) >= goods_.size()) return;
  store::TStringPrice r = NewRow(goodsIndex, goods_[static_cast<size_t>(goodsIndex)].name);
  // kit is set only in the page grid; option-list rows never get it from here.
  if (grid == kPageGrid) r.kit = kit ? 1 : 0;
  l->rows.push_back(std::move(r));
  current_[grid] = static_cast<int>(l->rows.size()) - 1;
  changed = true;
}

bool PriceWindowModel::DeleteRow(PriceGrid grid, util::Ui& ui) {
  store::TPrices* l = List(grid);
  const int row = currentRow(grid);
  if (!l || row < 0) return false;
  if (!ui.MessageBoxYN(RU("Удалить ") + l->rows[static_cast<size_t>(row)].name + " ?")) return false;
  l->rows.erase(l->rows.begin() + row);
  current_[grid] = -1;
  changed = true;
  return true;
}

void PriceWindowModel::MoveRow(PriceGrid grid, int from, int to) {
  store::TPrices* l = List(grid);
  const int n = RowCount(grid);
  if (!l || from < 0 || to < 0 || from >= n || to >= n || from == to) return;
  auto first = l->rows.begin();
  // std::rotate moves one element. From 0 to 2 in [a, b, c] it gives [b, c, a]; from 2 to 1 in [x,
  // y, z] it rotates the range starting at 1 and gives [x, z, y].
  if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
  else std::rotate(first + to, first + from, first + from + 1);
  current_[grid] = to;
  changed = true;
}

void PriceWindowModel::ToggleEnabled(PriceGrid grid, int row) {
  if (store::TStringPrice* r = MutableRow(grid, row)) {
    r->enabled = r->enabled ? 0 : 1;
    changed = true;
  }
}

void PriceWindowModel::ToggleAddName(int row) {
  if (store::TStringPrice* r = MutableRow(kOptionGrid, row)) {
    r->addName = r->addName ? 0 : 1;
    changed = true;
  }
}

void PriceWindowModel::MakeTextRow(int row) {
  // Only the goods link is dropped; the name, description and code stay.
  if (store::TStringPrice* r = MutableRow(kOptionGrid, row); r && r->goodsIndex >= 0) {
    r->goodsIndex = -1;
    changed = true;
  }
}

void PriceWindowModel::SetName(PriceGrid grid, int row, const std::string& name) {
  if (store::TStringPrice* r = MutableRow(grid, row); r && r->name != name) {
    r->name = name;
    changed = true;
  }
}

void PriceWindowModel::SetDescription(const std::string& text) {
  // Both text boxes act on the page grid's current row. With none current, MutableRow gets -1 and
  // nothing changes, and changed is set only when the text differs.
  if (store::TStringPrice* r = MutableRow(kPageGrid, currentRow(kPageGrid)); r && r->description != text) {
    r->description = text;
    changed = true;
  }
}

void PriceWindowModel::SetCode(const std::string& text) {
  if (store::TStringPrice* r = MutableRow(kPageGrid, currentRow(kPageGrid)); r && r->code != text) {
    r->code = text;
    changed = true;
  }
}

}  // namespace vondrel::price
