// The goods catalogue: the goods table (TGoods, kind "Good"), the product
// table (TGoods2, kind "Good2"), the goods display list and the goods types,
// all owned by the Workspace and taken by reference. Every change of a record
// reaches its file at once through the record saver. Interface thread.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/records.h"

namespace vondrel::book {

// Writes record `index` of block kind `kind` (store::kKindGood, kKindGood2)
// to its file at once; empty while no record file is open.
using SaveRecord = std::function<void(int kind, int32_t index)>;

// The goods index lists of the Data file; list 0 is the display order, the
// other two are carried through.
using GoodsLists = std::array<std::vector<int32_t>, 3>;

// The registration services whose product codes a product keeps.
constexpr int kFirstCodeSource = 3;  // RegNow
constexpr int kLastCodeSource = 4;   // RegSoft

// The template of a new goods item: in use, every other field 0 or empty
// (typeIndex 0, the first goods type when there is one).
store::TGoods NewGood();
// "Прибыль": price x 0.94 x 0.94 x 0.99 - cost.
double GoodsProfit(const store::TGoods& g);
// The name the money list gives a purchased item: its parsing name, or its
// name when that is empty.
std::string GoodsShownName(const store::TGoods& g);

class GoodsBook {
 public:
  GoodsBook(std::vector<store::TGoods>& goods, std::vector<store::TGoods2>& products, GoodsLists& lists,
            std::vector<store::TSC>& types)
      : goods_(goods), products_(products), lists_(lists), types_(types) {}
  GoodsBook(const GoodsBook&) = delete;
  GoodsBook& operator=(const GoodsBook&) = delete;

  // --- goods ---
  // CreateGood: stores `g` in the first free slot (or appends it) with
  // inUse 1, saves it, rebuilds the display list; returns the index.
  int32_t CreateGood(const store::TGoods& g);
  // The dialog's "Ok" on a stored item: `g` replaces it (kept in use), it is
  // saved and the list rebuilt. False for an index not in use.
  bool ReplaceGood(int32_t index, const store::TGoods& g);
  // DeleteGood: clears inUse and saves. Nothing that names the item changes.
  // The caller rebuilds the list (after a run of deletes). False when the
  // index was not in use.
  bool DeleteGood(int32_t index);
  // A goods purchase booked with "Добавить в товары?": the cost price becomes
  // round((stock x cost + amount) / (stock + count)) (halves to even), a negative stock
  // counting as 0; the stock grows by count; the item is saved. False (and
  // nothing changed) for an item not in use or a count below 1.
  bool AddPurchase(int32_t index, int32_t count, double amount);
  // An order shipped: the stock of an item that is not a service falls by
  // `quantity` (it may go negative) and the item is saved. False when
  // nothing changed.
  bool WriteOff(int32_t index, int32_t quantity);

  // UpdateGoods: the display list from the table (items in use, hidden ones
  // only while showAll), then SortGoods.
  void UpdateGoods();
  // By type ascending, within a type by name (plain byte order).
  void SortGoods();
  // "Показать все": off at every start; the list is rebuilt.
  void SetShowAll(bool on);
  bool showAll() const { return showAll_; }

  const std::vector<int32_t>& DisplayList() const { return lists_[0]; }
  // The record of 1-based `item` of the display list, -1 none.
  int32_t RecordOf(int32_t item) const;
  // The 1-based item of `record` in the display list, 0 when absent.
  int32_t ItemOf(int32_t record) const;
  // The item `index` when it is in use, else nullptr.
  const store::TGoods* Get(int32_t index) const;
  const std::vector<store::TGoods>& goods() const { return goods_; }
  // The goods type named by `typeIndex`, nullptr for none, a free slot or
  // an index outside the list.
  const store::TSC* TypeOf(int32_t typeIndex) const;
  std::vector<store::TSC>& types() { return types_; }

  // --- products ---
  // Stores a new product named `name` in the first free slot; saves it.
  int32_t CreateProduct(const std::string& name);
  // Renames product `index` (kept in memory; see saveProductEdits).
  bool RenameProduct(int32_t index, const std::string& name);
  // Sets the code of `source` (3 or 4) of product `index`. False for another
  // source or a product not in use.
  bool SetProductCode(int32_t index, int source, const std::string& code);
  // The first product in use whose name equals `name` ignoring case; -1 none.
  int32_t FindProduct(const std::string& name) const;
  // The first product in use whose code of `source` is `code`; -1 none.
  int32_t FindProductByCode(int source, const std::string& code) const;
  const store::TGoods2* GetProduct(int32_t index) const;
  const std::vector<store::TGoods2>& products() const { return products_; }
  // The products in use, in table order.
  std::vector<int32_t> ProductsInUse() const;

  SaveRecord save;
  // Whether the products window saves a product as soon as it is renamed or
  // a code is edited there (the program does: a lost edit would cost an
  // order's product on the next import).
  bool saveProductEdits = true;

 private:
  void Save(int kind, int32_t index) const {
    if (save) save(kind, index);
  }

  std::vector<store::TGoods>& goods_;
  std::vector<store::TGoods2>& products_;
  GoodsLists& lists_;
  std::vector<store::TSC>& types_;
  bool showAll_ = false;
};

}  // namespace vondrel::book
