/*
 * Connects the main window to its two report views: the constructor registers the traffic report
 * view as the report producer and the sales view as the producer of the sales mode. It fills their
 * callback seams with lambdas that read the form's workspace and log runs at call time. It wraps
 * the engine's, row interaction's and workspace's existing hooks so that earlier handlers still
 * run before or around the report work. A six-value snapshot of the log database decides when
 * report tables must be recomputed. ChooseOption is the drop-down that both views use for their
 * choosers.
 */
#include "app/shell/report_wiring.h"

#include <QActionGroup>
#include <QMenu>

#include <array>

#include "app/common/choice_dialog.h"
#include "app/logs/interval_dialog.h"
#include "app/common/list_surface.h"
#include "app/shell/main_window.h"
#include "app/shell/report_export.h"
#include "app/common/qt_text.h"
#include "core/report_selections.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "views/referer_last.h"

namespace vondrel::app {

// Members are initialised in declaration order (form_, view_, sales_, header_), and header_ is
// given view_, so view_ must stay declared before header_.
ReportWiring::ReportWiring(TForm1& form)
    : form_(form),
      view_(form.workspace().data, form.workspace().ui()),
      sales_(form.workspace().data),
      header_(form.rowInteraction(), view_) {
  core::Workspace& ws = form.workspace();
  views::ViewEngine& engine = form.engine();
  views::ListInteraction& rows = form.rowInteraction();
  view_.engine = &engine;
  view_.metrics = &engine.metrics;
  engine.SetReportProducer(&view_);
  engine.SetRowInteraction(&header_);
  engine.SetProducer(views::kModeSalesReports, &sales_);
  // The pointers are taken afresh on every call, so the sales view always sees the workspace's
  // current books rather than a copy made at construction.
  sales_.tables = [this] {
    const core::Workspace& w = form_.workspace();
    book::SalesTables t;
    t.orders = &w.orders;
    t.moneys = &w.moneys;
    t.goods = &w.goodsBook;
    t.affiliates = &w.affiliates;
    t.offers = &w.offers;
    t.categories = &w.data.colourLists[views::kMoneyCategories];
    t.countries = w.countries;
    return t;
  };
  // The orders behind a sales row become the order view's filter list.
  sales_.showOrders = [this](const std::vector<int32_t>& orders) {
    form_.workspace().orderBook.SetFilterList(orders);
    form_.workspace().ui().SetStatus(util::chooseText(RU("Заказов в фильтре: "), "Orders in the filter: ") +
                                     std::to_string(orders.size()));
  };

  // The sales reports' heading block: interval, chooser and selections.
  sales_.engine = &engine;
  sales_.editInterval = [this](util::BigTime& t) {
    return EditInterval(&form_, t, form_.workspace().data.windowPlacements);
  };
  sales_.chooseOption = [this](const std::vector<std::string>& items, int current, int x, int y) {
    return ChooseOption(items, current, x, y);
  };
  sales_.selectionSources = [this](int kind) {
    return core::SelectionSources(form_.workspace(), form_.workspace().countries, kind);
  };
  sales_.choiceDialog = [this](std::vector<views::ChoiceEntry>& entries) {
    return ChooseValues(&form_, entries, &form_.workspace().data.windowPlacements);
  };

  // The domain is filled only when currentSite indexes an existing site; with no site (-1) it
  // keeps its default.
  view_.input = [this] {
    core::Workspace& ws = form_.workspace();
    logs::LogReportInput in;
    in.db = &form_.logRuns().database();
    in.countries = &form_.logRuns().countries();
    if (ws.currentSite >= 0 && ws.currentSite < static_cast<int>(ws.data.sites.size()))
      in.domain = ws.data.sites[static_cast<size_t>(ws.currentSite)].domain;
    in.correctionHours = logs::CorrectionHours(ws.data, ws.currentSite);
    return in;
  };
  // filterRunning is set by the log view and may be empty, so it is tested before it is called.
  view_.busy = [this] {
    return form_.logRuns().creating() || form_.logRuns().reading() || (filterRunning && filterRunning());
  };
  view_.editInterval = [this](util::BigTime& t) {
    return EditInterval(&form_, t, form_.workspace().data.windowPlacements);
  };
  view_.chooseOption = [this](const std::vector<std::string>& items, int current, int x, int y) {
    return ChooseOption(items, current, x, y);
  };
  // Drill-down and time jumps are dropped silently until the log view has set reportDrillDown and
  // logJumpToTime.
  view_.filterLog = [this](const logs::ReportDrillDown& d) {
    if (reportDrillDown) reportDrillDown(d);
  };
  view_.jumpToTime = [this](double t) {
    if (logJumpToTime) logJumpToTime(t);
  };
  view_.linkOpened = [this](const std::string& link) {
    return views::CheckRefererLast(form_.workspace().referers, true, std::string(), link);
  };
  view_.openLink = [this](const std::string& link) { form_.rowInteraction().AddRefererLast(link); };

  // Presses on the report's cells; other modes keep their own handlers.
  std::vector<int> kinds = {logs::kClickReportRow, logs::kClickInterval, logs::kClickPeriod, logs::kClickType};
  // The selection click kinds form an inclusive range, and each of them is appended after the four
  // report cell kinds.
  for (int kind = views::kClickSelectionFirst; kind <= views::kClickSelectionLast; ++kind) kinds.push_back(kind);
  for (int kind : kinds) {
    // Each handler is chained: the traffic and sales modes are answered here, and any other mode
    // falls through to the handler installed before, or returns false if there was none. Handlers
    // installed after this constructor must chain in the same way, or these will be lost.
    auto previous = rows.hooks.clickKind[static_cast<size_t>(kind)];
    rows.hooks.clickKind[static_cast<size_t>(kind)] = [this, kind, previous](views::ViewEngine& e,
                                                                             const views::CellPress& p) {
      if (p.mode == views::kModeTrafficReports) return view_.ClickCell(p);
      if (p.mode == views::kModeSalesReports) return sales_.ClickCell(p);
      return previous ? previous(e, p) : false;
    };
  }
  rows.hooks.reportHeadingPress = [this](views::ViewEngine&, const views::TDataS& row, views::Modifiers mods) {
    return view_.HeadingPress(row, mods);
  };
  auto unitChanged = rows.hooks.sizeUnitChanged;
  // The earlier handler runs first, so the chosen report's string lengths are measured in the size
  // unit it has just applied.
  rows.hooks.sizeUnitChanged = [this, unitChanged] {
    if (unitChanged) unitChanged();
    view_.UpdateReportSLength(view_.chosen);
  };

  // The chosen report follows the tab; a report without a table is computed.
  auto tabChanged = engine.tabChanged;
  engine.tabChanged = [this, tabChanged](int mode, int tab) {
    if (tabChanged) tabChanged(mode, tab);
    if (mode == views::kModeSalesReports) sales_.Invalidate();  // the books may have changed meanwhile
    if (mode != views::kModeTrafficReports) return;
    // Tabs of the traffic mode map to report numbers by a fixed offset; the modeSwitched hook
    // below uses the same sum with the mode's current tab.
    const int report = tab + logs::kLogTabReportOffset;
    if (report == logs::kReportReferrers)
      form_.workspace().ui().SetStatus(util::chooseText(RU("Клик - перейти по ссылке;    Ctrl + Клик - фильтр;"),
                                                        "Click - open URL;    Ctrl + Click - filter"));
    view_.Choose(report);
  };
  auto modeSwitched = engine.modeSwitched;
  engine.modeSwitched = [this, modeSwitched](int mode) {
    if (modeSwitched) modeSwitched(mode);
    if (mode == views::kModeSalesReports) sales_.Invalidate();
    if (mode == views::kModeTrafficReports) view_.Choose(form_.engine().modes[mode].currentTab + logs::kLogTabReportOffset);
  };
  // Report definitions come with the Data file; tables go with every re-read.
  auto styleForms = ws.hooks.styleForms;
  // The report slots are read before the earlier styleForms hook runs, so that hook already sees
  // the definitions from the Data file.
  ws.hooks.styleForms = [this, styleForms] {
    view_.reports.ReadSlots(form_.workspace().data.reportSlots);
    if (styleForms) styleForms();
  };
  auto refresh = ws.hooks.refreshView;
  ws.hooks.refreshView = [this, refresh] {
    // Step 2 follows every worker; the tables go only when the month files did.
    const logs::LogDatabase& db = form_.logRuns().database();
    // Snapshot of site, file count, visitors, rows and the first and last month. Any change, such
    // as more rows after a re-read, makes Reread drop the tables; a refresh with identical values
    // keeps them.
    const std::array<double, 6> read = {static_cast<double>(form_.workspace().currentSite),
                                        static_cast<double>(db.logData.size()),
                                        static_cast<double>(db.totalVisitors),
                                        static_cast<double>(db.totalRows),
                                        db.months.empty() ? 0 : db.months.front().month,
                                        db.months.empty() ? 0 : db.months.back().month};
    if (read != lastRead_) {
      lastRead_ = read;
      view_.Reread();
    }
    if (refresh) refresh();
    views::ViewEngine& e = form_.engine();
    // Rows are rebuilt and repainted only when the engine has started and is showing the traffic
    // reports, so refreshes in other modes cost nothing here.
    if (e.started && e.currentMode == views::kModeTrafficReports) {
      e.UpdateSMN();
      e.CreateDataS();
      e.Repaint();
    }
  };
  // The exporter is created last, after view_ is fully wired.
  export_ = std::make_unique<ReportExport>(form, view_);
}

ReportWiring::~ReportWiring() = default;

// Shows a popup of checkable entries with the current one checked and returns the chosen index, or
// -1 if the menu is dismissed.
int ReportWiring::ChooseOption(const std::vector<std::string>& items, int current, int x, int y) {
  QMenu menu(&form_);
  menu.setObjectName("ReportChooser");
  menu.setMinimumWidth(100);
  // A QActionGroup is exclusive by default, so only one entry shows as checked; each action's data
  // keeps its index for the return value.
  QActionGroup group(&menu);
  for (size_t i = 0; i < items.size(); ++i) {
    QAction* a = menu.addAction(ToQt(items[i]));
    a->setCheckable(true);
    a->setChecked(static_cast<int>(i) == current);
    a->setData(static_cast<int>(i));
    group.addAction(a);
  }
  QWidget* surface = form_.findChild<ListSurface*>();
  // The point is given in the list surface's coordinates; one row height is added so the menu
  // opens under the pressed row. Without a surface the raw point is used.
  const QPoint at = surface ? surface->mapToGlobal(QPoint(x, y + views::kRowHeight)) : QPoint(x, y);
  QAction* chosen = menu.exec(at);
  return chosen ? chosen->data().toInt() : -1;
}

}  // namespace vondrel::app
