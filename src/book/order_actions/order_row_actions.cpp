/*
 * Attaches the order view's behaviour to the shared list interaction by wrapping hooks and action
 * handlers. Each wrapper handles kModeOrders itself and passes other modes to the hook it
 * replaced. Row items map to order indices through the book's folder lists, and marked orders are
 * gathered with NextNowS and NextNow. Changes go through OrderBook and end with RebuildLists, so
 * the folder lists and the view agree. The generic delete is split in two: deleteRecord only
 * queues indices, and rebuildLists deletes them and rebuilds.
 */
#include "book/order_actions/order_row_actions.h"

#include <algorithm>
#include <utility>

#include "book/order_actions/order_selection.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"
#include "views/head_data.h"
#include "views/select_item.h"

namespace vondrel::book {
namespace {

using views::kModeClients;
using views::kModeOrders;

// Negative indices fail before the cast to size_t, where they would wrap to very large values.
bool InRange(size_t size, int32_t i) { return i >= 0 && static_cast<size_t>(i) < size; }

}  // namespace

OrderRowActions::OrderRowActions(OrderBook& book, views::ViewEngine& engine, views::ListInteraction& rows,
                                 util::Ui& ui)
    : book_(book), engine_(engine), rows_(rows), ui_(ui) {
  // The earlier mapper is moved out and captured so other modes keep using it. Without one, item k
  // maps to record k - 1.
  auto recordOf = std::move(rows_.selection.recordOfItem);
  rows_.selection.recordOfItem = [this, recordOf](int mode, int tab, int32_t item) -> int32_t {
    if (mode != kModeOrders) return recordOf ? recordOf(mode, tab, item) : item - 1;
    // folders() is indexed directly by tab, so tab kOrderFilter reads the filter list; higher tabs
    // have no list.
    if (tab < 0 || tab > kOrderFilter) return -1;
    const std::vector<int32_t>& list = book_.folders()[static_cast<size_t>(tab)];
    // Items are 1-based: item 1 is list[0]. A position past the list, or an order that Get does
    // not find, gives -1.
    if (!InRange(list.size(), item - 1)) return -1;
    const int32_t order = list[static_cast<size_t>(item - 1)];
    return book_.Get(order) ? order : -1;
  };
  auto marking = std::move(rows_.selection.markingChanged);
  rows_.selection.markingChanged = [this, marking](views::ViewEngine& e, int mode) {
    if (marking) marking(e, mode);
    // The earlier hook runs first; the marked-order summary is then recomputed on every marking
    // change in the order view.
    if (mode == kModeOrders) UpdateSelectionSummary();
  };

  views::InteractionHooks& h = rows_.hooks;
  auto deleteRecord = std::move(h.deletes.deleteRecord);
  // DeleteOrder rebuilds the folder lists, which would move the items still
  // to come under the marking: the marked orders go once all are known.
  h.deletes.deleteRecord = [this, deleteRecord](int mode, int32_t record, bool permanent) {
    if (mode == kModeOrders)
      pendingDeletes_.push_back(record);
    else if (deleteRecord)
      deleteRecord(mode, record, permanent);
  };
  auto rebuild = std::move(h.deletes.rebuildLists);
  h.deletes.rebuildLists = [this, rebuild](int mode) {
    if (mode == kModeOrders) {
      // The queued orders are deleted in the order the marking was walked. The queue is then
      // cleared so a later rebuild does not delete them again.
      for (int32_t order : pendingDeletes_) book_.DeleteOrder(order);
      pendingDeletes_.clear();
      RebuildLists();
    } else if (rebuild) {
      rebuild(mode);
    }
  };
  auto describe = std::move(h.describeRow);
  h.describeRow = [this, describe](views::ViewEngine& e, views::RowState& s, const views::TDataS& row, int column,
                                   views::RowMenuContext& c) {
    if (describe) describe(e, s, row, column, c);
    if (e.currentMode == kModeOrders) Describe(c, row);
  };
  auto historyPress = std::move(h.historyPress);
  h.historyPress = [this, historyPress](int mode, int32_t index) {
    if (mode != kModeOrders) {
      if (historyPress) historyPress(mode, index);
      return;
    }
    // The history index is stored on the cursor order; an index outside that order's history is
    // ignored.
    const int32_t order = GetOrderNow();
    store::TOrders* o = book_.Mutable(order);
    if (o && InRange(o->history.size(), index)) o->historyIndex = index;
  };

  views::ActionDispatcher& a = rows_.actions;
  // Tag 18 is shared with the client view, so the handler registered before this one is kept and
  // used outside the order view.
  auto deleteClient = a.HandlerOf(kActDeleteOrder);
  a.Register(kActDeleteOrder, [this, deleteClient](const views::MenuEntry& entry) {
    if (engine_.currentMode == kModeOrders)
      DeleteCurrent();
    else if (deleteClient)
      deleteClient(entry);
  });
  // f runs from 1 to 3 and maps to tags 28 to 30. For example, f = 2 registers kActOrderFolder + 1
  // = 29 and sets folder 2.
  for (int f = 1; f <= 3; ++f)
    a.Register(kActOrderFolder + f - 1, [this, f](const views::MenuEntry&) { SetFolder(static_cast<uint8_t>(f)); });
  a.Register(kActOrderFromSelected, [this](const views::MenuEntry&) { OrderFromSelected(util::Now()); });
}

int32_t OrderRowActions::GetOrderNow() const {
  // Without a mapper no row can be resolved, so the result is -1.
  if (engine_.currentMode != kModeOrders || !rows_.selection.recordOfItem) return -1;
  const views::TViewMode& m = engine_.modes[kModeOrders];
  // Items count from 1; item 0 means there is no cursor row.
  if (m.currentItem < 1) return -1;
  const int32_t order = rows_.selection.recordOfItem(kModeOrders, m.currentTab, m.currentItem);
  return book_.Get(order) ? order : -1;
}

std::vector<int32_t> OrderRowActions::MarkedOrders() {
  std::vector<int32_t> marked;
  views::NextNowS(rows_.state);
  int32_t record = -1;
  // NextNowS is called before the loop, and NextNow then sets `record` to one marked record on
  // each step.
  while (views::NextNow(engine_, rows_.state, kModeOrders, record, rows_.selection))
    if (book_.Get(record)) marked.push_back(record);
  return marked;
}

void OrderRowActions::RebuildLists() {
  book_.UpdateOrders();
  views::TViewMode& m = engine_.modes[kModeOrders];
  views::HideFilterEntry(engine_.orderStrip, m.currentTab);
  // The lists are always rebuilt, but the view refreshes only when it is showing orders.
  if (engine_.currentMode == kModeOrders) engine_.UpdateSMN();
}

void OrderRowActions::SetFolder(uint8_t folder) {
  if (engine_.currentMode != kModeOrders) return;
  for (int32_t order : MarkedOrders()) {
    // MarkedOrders keeps only orders that Get finds, so Mutable is used without a null check. Each
    // order is saved on its own, followed by a single rebuild.
    book_.Mutable(order)->orderFolder = folder;
    book_.Save(order);
  }
  RebuildLists();
}

bool OrderRowActions::DeleteCurrent() {
  const int32_t order = GetOrderNow();
  const store::TOrders* o = book_.Get(order);
  if (!o) return false;
  // kOrderNumber is 1-based, hence the - 1 into `data`. A No answer returns false with nothing
  // changed.
  if (!ui_.MessageBoxYN(util::chooseText(RU("Удалить заказ "), "Delete order ") + o->data[store::kOrderNumber - 1] +
                        " ?"))
    return false;
  // Lists are rebuilt only after a delete that succeeded.
  if (!book_.DeleteOrder(order)) return false;
  RebuildLists();
  return true;
}

int32_t OrderRowActions::OrderFromSelected(double now) {
  const int32_t client = currentClient ? currentClient() : -1;
  const store::TUsers* u = book_.clients().Get(client);
  // The client's selected history entry is the one at historyIndex. An index out of range returns
  // -1 before any order is looked up.
  if (!u || !InRange(u->history.size(), u->historyIndex)) return -1;
  const int32_t source = u->history[static_cast<size_t>(u->historyIndex)].orderIndex;
  if (!book_.Get(source)) return -1;
  // The new order takes the source order's company. NewOrderForClient gets `ui_` and a negative
  // result means no order was made.
  const int32_t order = book_.NewOrderForClient(client, book_.Get(source)->companyIndex, source, now, ui_);
  // The client view is told only when an order was actually made.
  if (order >= 0 && clientsChanged) clientsChanged();
  return order;
}

bool OrderRowActions::ShowClientOrders(int32_t client) {
  const store::TUsers* u = book_.clients().Get(client);
  if (!u) return false;
  std::vector<int32_t> list;
  const std::vector<store::TOrders>& orders = book_.orders();
  // Orders are flagged by index, so an order named by several history entries appears once, and
  // the list comes out in index order.
  std::vector<bool> named(orders.size(), false);
  for (const store::TMO& entry : u->history)
    if (InRange(orders.size(), entry.orderIndex)) named[static_cast<size_t>(entry.orderIndex)] = true;
  for (size_t i = 0; i < orders.size(); ++i)
    if (named[i] && book_.Get(static_cast<int32_t>(i))) list.push_back(static_cast<int32_t>(i));
  if (list.empty()) return false;
  book_.SetFilterList(std::move(list));
  views::ShowFilterEntry(engine_.orderStrip);
  views::TViewMode& m = engine_.modes[kModeOrders];
  // The filter tab is selected, capped at the last tab the strip shows.
  m.currentTab = std::min(static_cast<int>(kOrderFilter), engine_.orderStrip.Visible() - 1);
  // The saved position is reset to the first item so the view opens at the top.
  if (auto* pos = engine_.SavedPosition(kModeOrders, m.currentTab)) *pos = {0, 1};
  engine_.CreateDataSBegin(kModeOrders);
  // Item 1 is selected on its own before the position is saved and the page is built and
  // repainted.
  views::SelectItem(engine_, rows_.state, views::kSelectSingle, 1, rows_.selection);
  engine_.SavePosition();
  engine_.CreateDataS();
  engine_.Repaint();
  return true;
}

void OrderRowActions::UpdateSelectionSummary() {
  const OrderSelectionSummary s = SummariseOrders(book_, MarkedOrders());
  rows_.state.orderSelectionSummary = s.text;
  rows_.state.selectionShare = s.share;
  rows_.state.selectionProfit = s.profit;
}

void OrderRowActions::Describe(views::RowMenuContext& c, const views::TDataS& row) {
  // Only list rows describe an order; other rows keep what the earlier hook set.
  if (!c.inListPart) return;
  const store::TOrders* o = book_.Get(row.rowRecord);
  // Item numbers below 1 are not order rows, so hasRecord stays false for them even when the
  // record exists.
  c.hasRecord = o != nullptr && row.itemNumber >= 1;
  if (o) c.orderFolder = o->orderFolder;
}

}  // namespace vondrel::book
