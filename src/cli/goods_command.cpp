// vondrel-cli goods add --name NAME --price P [--cost C] [--stock N] | goods list [--csv]
#include <charconv>
#include <cstdio>

#include "book/goods_book.h"
#include "book/goods_producer.h"
#include "cli/command.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "util/cp1251.h"
#include "util/format.h"
#include "views/colour_list.h"

namespace vondrel::cli {
namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] goods add --name NAME --price P [--cost C] [--stock N]\n"
    "       vondrel-cli [--data DIR] goods list [--csv]\n"
    "\n"
    "  add   adds a goods item as the goods window does (into the first free slot)\n"
    "        and prints its index; P and C are amounts (\"1500.5\"), N a whole number.\n"
    "  list  shows the goods in use in the order of the goods list (hidden ones too):\n"
    "        index, name, stock, price, cost, profit, weight; --csv gives raw numbers.\n";

// The goods of the data folder, over its Good file.
struct GoodsFile {
  explicit GoodsFile(const std::string& folder)
      : store(store::kKindGood, folder, store::MakeTable(goods), Options()) {}
  static store::BlockStoreOptions Options() {
    store::BlockStoreOptions o;
    o.startPause = std::chrono::milliseconds(0);  // no second writer to wait for: the lock is held
    return o;
  }
  // goods and products are declared before store, so they exist when store's table is built from
  // goods in the constructor; putting store first would hand it an unbuilt vector.
  std::vector<store::TGoods> goods;
  std::vector<store::TGoods2> products;
  store::BlockStore store;
};

// Reads the whole text as a decimal amount, such as "1500.5". Empty text, trailing characters or a
// bad number leave out unchanged and return false. The value is parsed as a double, then narrowed
// to float.
bool ReadAmount(const std::string& text, float& out) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (r.ec != std::errc() || r.ptr != end) return false;
  out = static_cast<float>(v);
  return true;
}

// Builds a new good from the options and files it through GoodsBook as the goods window does, then
// prints the index that CreateGood returns.
int Add(const Command& c, util::Ui& ui) {
  store::TGoods g = book::NewGood();
  bool named = false, priced = false;
  // Options come in flag-value pairs after "add". A repeated flag keeps its last value, and a flag
  // with nothing after it is refused.
  for (size_t i = 1; i < c.args.size(); ++i) {
    const std::string& a = c.args[i];
    if (i + 1 >= c.args.size()) return UsageError(a + " needs a value", kUsage);
    const std::string& v = c.args[++i];
    if (a == "--name") {
      g.name = util::Utf8ToCp1251(v);
      named = true;
    } else if (a == "--price") {
      if (!ReadAmount(v, g.price)) return UsageError("--price needs an amount", kUsage);
      priced = true;
    } else if (a == "--cost") {
      if (!ReadAmount(v, g.cost)) return UsageError("--cost needs an amount", kUsage);
    } else if (a == "--stock") {
      // Stock must be a whole number with nothing after it; it is parsed straight into the
      // record's stock field.
      const char* end = v.data() + v.size();
      const auto r = std::from_chars(v.data(), end, g.stock);
      if (r.ec != std::errc() || r.ptr != end) return UsageError("--stock needs a whole number", kUsage);
    } else {
      return UsageError("unknown option \"" + a + "\"", kUsage);
    }
  }
  // An empty name is refused even when --name was given.
  if (!named || g.name.empty()) return UsageError("goods add needs --name NAME", kUsage);
  if (!priced) return UsageError("goods add needs --price P", kUsage);
  // All arguments are checked before the data folder is opened.
  core::HeadlessData h(ui);
  if (!OpenData(h, c, true, true)) return kFailed;
  GoodsFile f(h.dataFolder());
  if (!f.store.Open(ui)) return Fail("cannot open " + f.store.DatPath());
  book::GoodsBook book(f.goods, f.products, h.data.folderLists.goodsLists,
                       h.data.colourLists[views::kGoodsTypes]);
  // Each record that CreateGood saves is written to the Good file under its index; the first
  // argument is ignored.
  book.save = [&f](int, int32_t index) { f.store.SaveFileData(index); };
  const int32_t index = book.CreateGood(g);
  f.store.Close();
  std::printf("%d\n", index);
  return kDone;
}

int List(const Command& c, util::Ui& ui) {
  bool csv = false;
  for (size_t i = 1; i < c.args.size(); ++i) {
    if (c.args[i] != "--csv") return UsageError("unknown option \"" + c.args[i] + "\"", kUsage);
    csv = true;
  }
  core::HeadlessData h(ui);
  // This path only reads: the Good file is loaded without Open, and nothing is saved.
  if (!OpenData(h, c, false)) return kFailed;
  GoodsFile f(h.dataFolder());
  f.store.LoadFileData();
  book::GoodsBook book(f.goods, f.products, h.data.folderLists.goodsLists,
                       h.data.colourLists[views::kGoodsTypes]);
  // Hidden goods are listed too, and both outputs mark them.
  book.SetShowAll(true);
  if (csv) std::puts("index,name,type,stock,price,cost,weight,hidden,service");
  // DisplayList gives record indexes in list order; the printed index is the same record index
  // that add prints.
  for (int32_t i : book.DisplayList()) {
    const store::TGoods& g = *book.Get(i);
    const std::string name = util::Cp1251ToUtf8(g.name);
    if (csv) {
      // A good with no type gets an empty type field.
      const store::TSC* type = book.TypeOf(g.typeIndex);
      std::printf("%d,%s,%s,%d,%s,%s,%s,%d,%d\n", i, CsvField(name).c_str(),
                  CsvField(type ? util::Cp1251ToUtf8(type->name) : "").c_str(), g.stock, Plain(g.price).c_str(),
                  Plain(g.cost).c_str(), Plain(g.weight).c_str(), g.hidden ? 1 : 0, g.isService ? 1 : 0);
    } else {
      const book::GoodsCells cells = book::GoodsCellTexts(g);
      std::printf("%d\t%s\t%s\t%s\t%s\t%s\t%s%s\n", i, name.c_str(), cells.stock.c_str(), cells.price.c_str(),
                  cells.cost.c_str(), cells.profit.c_str(), cells.weight.c_str(), g.hidden ? "\thidden" : "");
    }
  }
  return kDone;
}

}  // namespace

// Dispatches on the first argument; add and list parse the rest themselves, starting after it.
int GoodsCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (c.args.empty()) return UsageError("goods needs add or list", kUsage);
  if (c.args[0] == "add") return Add(c, ui);
  if (c.args[0] == "list") return List(c, ui);
  return UsageError("unknown goods command \"" + c.args[0] + "\"", kUsage);
}

}  // namespace vondrel::cli
