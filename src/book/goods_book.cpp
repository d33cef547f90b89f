/*
 * Keeps the goods and product tables that the Workspace owns and saves each changed record through
 * the `save` callback. Goods edits go through CreateGood, ReplaceGood and the like. Creating or
 * replacing a good rebuilds display list 0 through UpdateGoods and SortGoods, while a delete
 * leaves the rebuild to the caller. Products are looked up by name or by a registration code.
 */
#include "book/goods_book.h"

#include <algorithm>
#include <cmath>

#include "store/kinds.h"
#include "store/record_table.h"
#include "util/cp1251.h"

namespace vondrel::book {

store::TGoods NewGood() {
  store::TGoods g;
  g.inUse = 1;
  g.typeIndex = 0;
  return g;
}

double GoodsProfit(const store::TGoods& g) {
  // For price 100 and cost 50: 100 x 0.874764 - 50 = 37.4764.
  return static_cast<double>(g.price) * 0.94 * 0.94 * 0.99 - static_cast<double>(g.cost);
}

std::string GoodsShownName(const store::TGoods& g) { return g.parsingName.empty() ? g.name : g.parsingName; }

int32_t GoodsBook::CreateGood(const store::TGoods& g) {
  // AllocateSlot reuses a freed slot first, as the test shows for index 0.
  const int32_t index = store::AllocateSlot(goods_, g);
  Save(store::kKindGood, index);
  UpdateGoods();
  return index;
}

bool GoodsBook::ReplaceGood(int32_t index, const store::TGoods& g) {
  if (!Get(index)) return false;
  store::TGoods& stored = goods_[static_cast<size_t>(index)];
  // The record's file position belongs to the slot, not to `g`, so it is carried across the
  // assignment.
  const int32_t keep = stored.filePosition;
  stored = g;
  stored.inUse = 1;
  stored.filePosition = keep;
  Save(store::kKindGood, index);
  UpdateGoods();
  return true;
}

bool GoodsBook::DeleteGood(int32_t index) {
  if (!Get(index)) return false;
  // Only the flag is cleared; the display list may still name the item until UpdateGoods runs.
  goods_[static_cast<size_t>(index)].inUse = 0;
  Save(store::kKindGood, index);
  return true;
}

bool GoodsBook::AddPurchase(int32_t index, int32_t count, double amount) {
  if (!Get(index) || count < 1) return false;
  store::TGoods& g = goods_[static_cast<size_t>(index)];
  // A negative stock weighs as 0 in the average but still adds up: stock -3, cost 100, count 2,
  // amount 500 gives cost 250 and stock -1.
  const double stock = std::max(g.stock, 0);
  // nearbyint uses the current rounding mode, by default half to even, so (1 x 0 + 5) / 2 = 2.5
  // becomes 2.
  g.cost = static_cast<float>(std::nearbyint((stock * g.cost + amount) / (stock + count)));
  g.stock += count;
  Save(store::kKindGood, index);
  return true;
}

bool GoodsBook::WriteOff(int32_t index, int32_t quantity) {
  if (!Get(index) || quantity == 0) return false;
  store::TGoods& g = goods_[static_cast<size_t>(index)];
  if (g.isService) return false;
  // A negative quantity raises the stock.
  g.stock -= quantity;
  Save(store::kKindGood, index);
  return true;
}

void GoodsBook::UpdateGoods() {
  std::vector<int32_t>& list = lists_[0];
  list.clear();
  for (size_t i = 0; i < goods_.size(); ++i)
    if (goods_[i].inUse && (showAll_ || !goods_[i].hidden)) list.push_back(static_cast<int32_t>(i));
  SortGoods();
}

void GoodsBook::SortGoods() {
  // By name first; the stable sort by type keeps that order within a type.
  std::vector<int32_t>& list = lists_[0];
  auto at = [this](int32_t i) -> const store::TGoods& { return goods_[static_cast<size_t>(i)]; };
  // Two stable passes: the type pass keeps the name order within each type, so type -1 "a"
  // precedes type 0 "B" then "c", and "B" precedes "c" in byte order.
  std::stable_sort(list.begin(), list.end(), [&](int32_t a, int32_t b) { return at(a).name < at(b).name; });
  std::stable_sort(list.begin(), list.end(),
                   [&](int32_t a, int32_t b) { return at(a).typeIndex < at(b).typeIndex; });
}

void GoodsBook::SetShowAll(bool on) {
  showAll_ = on;
  UpdateGoods();
}

int32_t GoodsBook::RecordOf(int32_t item) const {
  const std::vector<int32_t>& list = lists_[0];
  // Items are 1-based, so 0 and anything past the list's size give -1.
  if (item < 1 || item > static_cast<int32_t>(list.size())) return -1;
  return list[static_cast<size_t>(item - 1)];
}

int32_t GoodsBook::ItemOf(int32_t record) const {
  const std::vector<int32_t>& list = lists_[0];
  const auto it = std::find(list.begin(), list.end(), record);
  return it == list.end() ? 0 : static_cast<int32_t>(it - list.begin()) + 1;
}

const store::TGoods* GoodsBook::Get(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(goods_.size())) return nullptr;
  const store::TGoods& g = goods_[static_cast<size_t>(index)];
  return g.inUse ? &g : nullptr;
}

const store::TSC* GoodsBook::TypeOf(int32_t typeIndex) const {
  if (typeIndex < 0 || typeIndex >= static_cast<int32_t>(types_.size())) return nullptr;
  const store::TSC& t = types_[static_cast<size_t>(typeIndex)];
  // An empty name marks a free type slot.
  return t.name.empty() ? nullptr : &t;
}

int32_t GoodsBook::CreateProduct(const std::string& name) {
  store::TGoods2 p;
  p.name = name;
  const int32_t index = store::AllocateSlot(products_, p);
  Save(store::kKindGood2, index);
  return index;
}

bool GoodsBook::RenameProduct(int32_t index, const std::string& name) {
  if (!GetProduct(index)) return false;
  products_[static_cast<size_t>(index)].name = name;
  // With saveProductEdits off the change stays in memory only.
  if (saveProductEdits) Save(store::kKindGood2, index);
  return true;
}

bool GoodsBook::SetProductCode(int32_t index, int source, const std::string& code) {
  if (!GetProduct(index) || source < kFirstCodeSource || source > kLastCodeSource) return false;
  // The source number indexes `alias` directly.
  products_[static_cast<size_t>(index)].alias[static_cast<size_t>(source)] = code;
  if (saveProductEdits) Save(store::kKindGood2, index);
  return true;
}

int32_t GoodsBook::FindProduct(const std::string& name) const {
  const std::string wanted = util::LowerCase(name);
  for (size_t i = 0; i < products_.size(); ++i)
    if (products_[i].inUse && util::LowerCase(products_[i].name) == wanted) return static_cast<int32_t>(i);
  return -1;
}

int32_t GoodsBook::FindProductByCode(int source, const std::string& code) const {
  // An empty code is refused, so products with a blank alias are never found.
  if (source < kFirstCodeSource || source > kLastCodeSource || code.empty()) return -1;
  for (size_t i = 0; i < products_.size(); ++i)
    if (products_[i].inUse && products_[i].alias[static_cast<size_t>(source)] == code)
      return static_cast<int32_t>(i);
  return -1;
}

const store::TGoods2* GoodsBook::GetProduct(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(products_.size())) return nullptr;
  const store::TGoods2& p = products_[static_cast<size_t>(index)];
  return p.inUse ? &p : nullptr;
}

std::vector<int32_t> GoodsBook::ProductsInUse() const {
  std::vector<int32_t> out;
  for (size_t i = 0; i < products_.size(); ++i)
    if (products_[i].inUse) out.push_back(static_cast<int32_t>(i));
  return out;
}

}  // namespace vondrel::book
