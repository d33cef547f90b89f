// vondrel-cli order add --client N [--company N] [--goods ITEM:QTY ...] [--discount D]
//                       [--delivery SERVICE:PRICE] | order list [--folder N] [--csv] | order show N
#include <charconv>
#include <cstdio>
#include <memory>

#include "book/client_book.h"
#include "book/goods_book.h"
#include "book/order_book.h"
#include "book/order_view.h"
#include "cli/book_files.h"
#include "cli/command.h"
#include "cli/order_document.h"
#include "core/order_numbers.h"
#include "mail/mail_files.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"
#include "views/colour_list.h"

namespace vondrel::cli {
namespace {

// Shown together with kOrderDocumentUsage for "order --help", and passed to UsageError when an
// argument is bad.
constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] order add --client N [--company N] [--goods ITEM:QTY ...]\n"
    "                                [--discount D] [--delivery SERVICE:PRICE]\n"
    "       vondrel-cli [--data DIR] order list [--folder N] [--csv]\n"
    "       vondrel-cli [--data DIR] order show N\n"
    "       vondrel-cli [--data DIR] order import FILE...   (see order import --help)\n"
    "\n"
    "  add   creates an order for client N as \"Create order\" does: numbered by the\n"
    "        company's counter or number server (company N, else the first one in\n"
    "        use), stored, linked to the client; then the goods lines (goods item\n"
    "        ITEM, QTY units), the delivery (service 0..5 and the price the client\n"
    "        pays) and a discount of D percent; prints the order's index and number.\n"
    "  list  the orders of folder N (0 all, 1 done, 2 cancelled, 3 miscellaneous),\n"
    "        oldest first: index, date, state, number, goods, quantity, sum, payment\n"
    "        method and channel, name, e-mail, city, address, phone, waybill,\n"
    "        delivery cost, sent, delivery days; --csv gives them as CSV with raw\n"
    "        numbers.\n"
    "  show  the fields, lines and totals of order N.\n";

// The whole string must be a base-10 integer. from_chars refuses leading spaces and a "+" sign,
// and r.ptr == end refuses trailing text, so "12" passes while "12x", " 12" and "" fail. Values
// outside int32_t fail through ec.
bool ReadInt(const std::string& text, int32_t& out) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

// The same whole-string rule for doubles, with '.' as the decimal point whatever the locale.
// "12.5" and "1e2" pass; from_chars also accepts "nan", which the --discount check rejects with
// !(discount > 0).
bool ReadNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

// "A:B" split at the last colon.
bool Split(const std::string& text, std::string& a, std::string& b) {
  // Splitting at the last colon means "3:2" gives "3" and "2", while "a:b:c" gives "a:b" and "c".
  // "3:" leaves an empty second part, which ReadInt then refuses.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  a = text.substr(0, colon);
  b = text.substr(colon + 1);
  return true;
}

// A text for a terminal line: UTF-8, line breaks as "; ".
std::string Shown(const std::string& cp1251) {
  // Each CR LF pair, lone CR or lone LF becomes one "; ", so "a\r\nb\nc" shows as "a; b; c". The
  // bytes are checked in cp1251 before the conversion to UTF-8.
  std::string s;
  for (size_t i = 0; i < cp1251.size(); ++i) {
    if (cp1251[i] == '\r' || cp1251[i] == '\n') {
      if (cp1251[i] == '\r' && i + 1 < cp1251.size() && cp1251[i + 1] == '\n') ++i;
      s += "; ";
    } else {
      s += cp1251[i];
    }
  }
  return util::Cp1251ToUtf8(s);
}

struct GoodsArg {
  int32_t item = -1, quantity = 0;
};

// Every argument is checked before the data is opened for writing. The client and every goods
// index are then checked against the loaded books before NewOrderForClient runs, so a bad index
// stores no order.
int Add(const Command& c, util::Ui& ui) {
  int32_t client = -1, company = -1, service = -1;
  double discount = 0, deliveryPrice = -1;
  bool haveClient = false;
  std::vector<GoodsArg> lines;
  for (size_t i = 1; i < c.args.size(); ++i) {
    const std::string& a = c.args[i];
    // Every option takes exactly one value, so this check catches an option given last. A repeated
    // --goods adds a line each time; a repeated --client, --company, --discount or --delivery
    // keeps the last value.
    if (i + 1 >= c.args.size()) return UsageError(a + " needs a value", kUsage);
    const std::string& v = c.args[++i];
    std::string x, y;
    if (a == "--client") {
      if (!ReadInt(v, client) || client < 0) return UsageError("--client needs a client index", kUsage);
      haveClient = true;
    } else if (a == "--company") {
      if (!ReadInt(v, company) || company < 0) return UsageError("--company needs a company index", kUsage);
    } else if (a == "--goods") {
      GoodsArg g;
      // A quantity of 0 passes; only negative numbers are refused.
      if (!Split(v, x, y) || !ReadInt(x, g.item) || !ReadInt(y, g.quantity) || g.item < 0 || g.quantity < 0)
        return UsageError("--goods needs ITEM:QTY (a goods index and a whole number)", kUsage);
      lines.push_back(g);
    } else if (a == "--discount") {
      // 0 is refused, so discount == 0 later means "no --discount given". For example, "--discount
      // 5" passes, while "--discount 0" and "--discount 100" are refused.
      if (!ReadNumber(v, discount) || !(discount > 0) || discount >= 100)
        return UsageError("--discount needs a percentage above 0 and below 100", kUsage);
    } else if (a == "--delivery") {
      // Service and price arrive together, so deliveryPrice keeps its -1 only when service stays
      // -1 and is never applied.
      if (!Split(v, x, y) || !ReadInt(x, service) || service < 0 || service > 5 || !ReadNumber(y, deliveryPrice) ||
          deliveryPrice < 0)
        return UsageError("--delivery needs SERVICE:PRICE (a service 0..5 and an amount)", kUsage);
    } else {
      return UsageError("unknown option \"" + a + "\"", kUsage);
    }
  }
  if (!haveClient) return UsageError("order add needs --client N", kUsage);
  core::HeadlessData h(ui);
  if (!OpenData(h, c, true)) return kFailed;
  if (h.dataFileDamaged()) return Fail("the Data file in \"" + h.dataFolder() + "\" is damaged");
  // Without --company, the lowest-indexed company with inUse set is used. For example, with
  // companies [unused, used, used] it picks 1. An explicit index must be in range and in use.
  if (company < 0) {
    for (size_t i = 0; i < h.data.companies.size() && company < 0; ++i)
      if (h.data.companies[i].inUse) company = static_cast<int32_t>(i);
    if (company < 0) return Fail("no company in " + h.dataFolder() + "; add one in the settings");
  } else if (static_cast<size_t>(company) >= h.data.companies.size() ||
             !h.data.companies[static_cast<size_t>(company)].inUse) {
    return Fail("no company " + std::to_string(company) + " in " + h.dataFolder());
  }
  BookFiles f(h.dataFolder());
  // A failed load ends the command here, before any number is taken or order made.
  if (!f.Load(ui, true)) return kFailed;
  Books b(f, h);
  if (!b.clients.Get(client)) return Fail("no client " + std::to_string(client) + " in " + h.dataFolder());
  for (const GoodsArg& g : lines)
    if (!b.goods.Get(g.item)) return Fail("no goods item " + std::to_string(g.item) + " in " + h.dataFolder());
  b.orders.UpdateOrders();
  // The counter reaches the disk in the Data file before the number is used.
  b.orders.takeNumber = core::ProgramOrderNumbers(h.data.companies, [&h] { return h.Save(); });

  // Forwards messages and status to the real UI, but answers each yes/no question itself. It says
  // yes only to a question that starts with "Создать новый заказ" (rfind at position 0 is a prefix
  // test) and no to any other, so the command never waits for input.
  struct YesUi : util::NullUi {
    explicit YesUi(util::Ui& shown) : shown_(shown) {}
    void MessageBoxOK(const std::string& t) override { shown_.MessageBoxOK(t); }
    void MessageBoxError(const std::string& t) override { shown_.MessageBoxError(t); }
    bool MessageBoxYN(const std::string& q) override { return q.rfind(RU("Создать новый заказ"), 0) == 0; }
    void SetStatus(const std::string& t) override { shown_.SetStatus(t); }
    util::Ui& shown_;
  } answer(ui);
  const int32_t order = b.orders.NewOrderForClient(client, company, -1, util::Now(), answer);
  // A negative index means no order was made. The book files are closed before returning, as on
  // the success path.
  if (order < 0) {
    f.Close();
    return kFailed;
  }
  // The goods lines, delivery and discount go into b.orders.edited, a working copy of the new
  // order. They are applied in this order: lines, delivery, UpdateOrder, discount, and finally
  // UpdateOrderNow.
  b.orders.edited = *b.orders.Get(order);
  for (const GoodsArg& g : lines) b.orders.AddLine(g.item, g.quantity);
  if (service >= 0) {
    // Service is 0..5 after parsing, so it fits in uint8_t. The price is narrowed from double to
    // float.
    b.orders.edited.deliveryService = static_cast<uint8_t>(service);
    b.orders.edited.deliveryPrice = static_cast<float>(deliveryPrice);
  }
  b.orders.UpdateOrder();
  if (discount > 0) b.orders.AddDiscount(discount);
  b.orders.UpdateOrderNow(order, false, answer);
  f.Close();
  if (!SaveData(h)) return kFailed;  // the folder lists
  // Prints "<index>\t<number>". The data array is indexed by field constant minus one.
  std::printf("%d\t%s\n", order, util::Cp1251ToUtf8(b.orders.Get(order)->data[store::kOrderNumber - 1]).c_str());
  return kDone;
}

// Opens the data read-only and ignores Load's result, so the listing goes ahead with whatever was
// loaded.
int List(const Command& c, util::Ui& ui) {
  bool csv = false;
  int32_t folder = book::kAllOrders;
  for (size_t i = 1; i < c.args.size(); ++i) {
    const std::string& a = c.args[i];
    if (a == "--csv") {
      csv = true;
    } else if (a == "--folder") {
      // Only 0 to kMiscOrders passes, which keeps the folders() index below in range.
      if (i + 1 >= c.args.size() || !ReadInt(c.args[++i], folder) || folder < 0 || folder > book::kMiscOrders)
        return UsageError("--folder needs 0, 1, 2 or 3", kUsage);
    } else {
      return UsageError("unknown option \"" + a + "\"", kUsage);
    }
  }
  core::HeadlessData h(ui);
  if (!OpenData(h, c, false)) return kFailed;
  BookFiles f(h.dataFolder());
  f.Load(ui, false);
  Books b(f, h);
  b.orders.UpdateOrders();
  // The header names the columns in the same order as the index followed by the fields array.
  if (csv)
    std::puts("index,date,state,number,goods,quantity,sum,payment_method,payment_channel,name,email,city,address,"
              "phone,waybill,delivery_cost,sent,delivery_days");
  for (int32_t i : b.orders.folders()[static_cast<size_t>(folder)]) {
    const store::TOrders& o = *b.orders.Get(i);
    book::OrderCells t = book::OrderCellTexts(b.orders, o);
    // CSV gives sum and delivery cost as plain numbers. The tab form keeps the formatted texts
    // from OrderCellTexts.
    if (csv) {  // raw numbers, as the goods list gives them
      t.sum = Plain(o.sum);
      t.deliveryCost = Plain(o.ourDeliveryCost);
    }
    const std::string fields[] = {t.date, t.state, t.number, t.goods, t.quantity, t.sum, t.method, t.channel,
                                  t.name, t.email, t.city, t.address, t.phone, t.waybill, t.deliveryCost, t.sent,
                                  t.deliveryDays};
    std::string line = std::to_string(i);
    // Each field goes through Shown so a multi-line value stays on one output line. In CSV mode it
    // is then quoted by CsvField.
    for (const std::string& field : fields) line += (csv ? "," : "\t") + (csv ? CsvField(Shown(field)) : Shown(field));
    std::puts(line.c_str());
  }
  return kDone;
}

int Show(const Command& c, util::Ui& ui) {
  // Takes exactly one value after "show". Anything more or less is a usage error.
  if (c.args.size() != 2) return UsageError("order show needs N", kUsage);
  int32_t n = -1;
  // A negative N passes parsing; b.orders.Get decides whether the index exists.
  if (!ReadInt(c.args[1], n)) return UsageError("order show needs an order index", kUsage);
  core::HeadlessData h(ui);
  if (!OpenData(h, c, false)) return kFailed;
  BookFiles f(h.dataFolder());
  f.Load(ui, false);
  Books b(f, h);
  const store::TOrders* o = b.orders.Get(n);
  if (!o) return Fail("no order " + std::to_string(n) + " in " + h.dataFolder());
  // Labels are left-aligned and padded to 18 columns; the longest, "delivery service:", is 17
  // characters.
  auto line = [](const char* label, const std::string& cp1251) {
    std::printf("%-18s%s\n", label, Shown(cp1251).c_str());
  };
  auto amount = [](double v) { return util::FloatToStr2(-2, v); };
  const auto& d = o->data;
  line("index:", std::to_string(n));
  line("number:", d[store::kOrderNumber - 1]);
  line("date:", util::FormatDateTime("dd.mm.yyyy hh:nn", o->created));
  line("state:", d[store::kState - 1]);
  line("folder:", std::to_string(o->orderFolder));
  line("source:", std::to_string(o->source));
  const int32_t company = o->companyIndex;
  // An order whose company index is negative or past the company list shows an empty company.
  line("company:", company >= 0 && static_cast<size_t>(company) < h.data.companies.size()
                       ? h.data.companies[static_cast<size_t>(company)].name : std::string());
  line("client:", std::to_string(b.orders.ClientOf(n)));
  line("name:", d[store::kName - 1]);
  line("e-mail:", d[29]);
  line("city:", d[store::kCity - 1]);
  line("address:", d[store::kAddress - 1]);
  line("phone:", d[store::kPhone - 1]);
  line("payment method:", d[store::kPaymentMethod - 1]);
  line("payment channel:", d[store::kPaymentChannel - 1]);
  for (size_t i = 0; i < o->lines.size(); ++i) {
    const store::TOrderGood& l = o->lines[i];
    line(i == 0 ? "lines:" : "", std::to_string(i + 1) + ". " + l.name + " (item " + std::to_string(l.goodsIndex) +
                                     "): " + std::to_string(l.quantity) + " x " + amount(l.unitPrice) + " = " +
                                     amount(l.lineTotal));
  }
  line("surcharge:", amount(o->surcharge));
  line("total:", amount(o->total));
  line("delivery service:", std::to_string(o->deliveryService));
  line("delivery price:", amount(o->deliveryPrice));
  line("with delivery:", amount(o->totalWithDelivery));
  line("sum:", amount(o->sum));
  line("weight:", util::FloatToStr2(2, o->weight));
  line("delivery cost:", amount(o->ourDeliveryCost));
  line("profit:", amount(o->profit));
  line("waybill:", d[store::kWaybill - 1]);
  // A date of 0 means the order has not been sent or delivered, so the line stays empty.
  line("sent:", o->sentDate != 0 ? util::FormatDateTime("dd.mm.yyyy", o->sentDate) : std::string());
  line("delivered:", o->deliveredDate != 0 ? util::FormatDateTime("dd.mm.yyyy", o->deliveredDate) : std::string());
  line("notes:", d[store::kNotes - 1]);
  return kDone;
}

// order document: cli/order_document.h.
int Document(const Command& c, util::Ui& ui) {
  OrderDocumentArgs a;
  // A nonzero result from ReadOrderDocumentArgs is already an exit code and is returned unchanged.
  if (int bad = ReadOrderDocumentArgs(c, a)) return bad;
  core::HeadlessData h(ui);
  if (!OpenData(h, c, false)) return kFailed;
  BookFiles f(h.dataFolder());
  f.Load(ui, false);
  Books b(f, h);
  return WriteOrderDocuments(a, h, b.orders);
}

}  // namespace

// --help prints both usage texts. Otherwise args[0] picks the subcommand, and "track" and "import"
// are passed the same Command to handle elsewhere.
int OrderCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    std::fputs(kOrderDocumentUsage, stdout);
    return kDone;
  }
  if (c.args.empty()) return UsageError("order needs add, list or show", kUsage);
  if (c.args[0] == "add") return Add(c, ui);
  if (c.args[0] == "list") return List(c, ui);
  if (c.args[0] == "show") return Show(c, ui);
  if (c.args[0] == "document") return Document(c, ui);
  if (c.args[0] == "track") return OrderTrackCommand(c, ui);
  if (c.args[0] == "import") return OrderImportCommand(c, ui);
  return UsageError("unknown order command \"" + c.args[0] + "\"", kUsage);
}

}  // namespace vondrel::cli
