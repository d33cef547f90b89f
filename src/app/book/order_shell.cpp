/*
 * Connects the order view to the main window's view engine. OrderShell builds a book::OrderView
 * producer and the order row actions, and registers the producer for the orders mode. It feeds the
 * producer callbacks for the current order, the surface width, the country code and name lookups,
 * and the rows' marking state. The destructor unregisters the producer again.
 */
#include "app/book/order_shell.h"

#include <utility>

#include "book/order_actions/order_row_actions.h"
#include "book/order_view.h"
#include "logs/classify/country.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

using views::kModeOrders;

// Null when there is no table or the index is past its end; the lambdas then answer an empty
// string.
const logs::TCountryD* Country(const logs::CountryTable* table, uint8_t country) {
  return table && country < table->countries.size() ? &table->countries[country] : nullptr;
}

}  // namespace

OrderShell::OrderShell(core::Workspace& ws, views::ViewEngine& engine, views::ListInteraction& rows)
    : ws_(ws),
      engine_(engine),
      rows_(rows),
      producer_(std::make_unique<book::OrderView>(ws.orderBook)),
      actions_(std::make_unique<book::OrderRowActions>(ws.orderBook, engine, rows, ws.ui())) {
  engine_.SetProducer(kModeOrders, producer_.get());
  producer_->currentOrder = [this] { return GetOrderNow(); };
  producer_->surfaceWidth = [this] { return engine_.surfaceWidth(); };
  producer_->countryCode = [this](uint8_t country) {
    const logs::TCountryD* c = Country(ws_.countries, country);
    return c ? c->code : std::string();
  };
  producer_->countryName = [this](uint8_t country) {
    const logs::TCountryD* c = Country(ws_.countries, country);
    return c ? c->fullName : std::string();
  };
  producer_->marking = &rows_.state;
}

// Unregisters before producer_ is destroyed, so the engine never keeps a dangling producer.
OrderShell::~OrderShell() { engine_.SetProducer(kModeOrders, nullptr); }

int32_t OrderShell::GetOrderNow() const {
  const views::TViewMode& m = engine_.modes[kModeOrders];
  return producer_->RecordOf(m.currentTab, m.currentItem);
}

void OrderShell::ShowOrderView() {
  if (util::logEdition != 0) return;
  size_t inUse = 0;
  // The folders are rebuilt when the all-orders folder holds a different count, for example 5
  // orders in use against 4 listed.
  for (const store::TOrders& o : ws_.orderBook.orders()) inUse += o.inUse ? 1 : 0;
  if (ws_.orderBook.folders()[book::kAllOrders].size() != inUse) ws_.orderBook.UpdateOrders();
  engine_.CreateDataSBegin(kModeOrders);
}

}  // namespace vondrel::app
