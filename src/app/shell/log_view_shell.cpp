/*
 * Connects the log view mode to the view engine, the search and the background filter. The
 * constructor installs view_ as the producer and search_ as the searcher for kModeLog, chains a
 * log part onto the row description hook and registers the row menu actions. Refresh rebinds the
 * data sources after new data, and it forgets the cursor or drops a filter result when the
 * database signature has changed. StartFilter starts a filter run, and ShowFilterResult shows the
 * result as a new strip tab. While a run is creating or reading, or a filter is busy, busy() keeps
 * refreshing, filtering and row descriptions from touching the data.
 */
#include "app/shell/log_view_shell.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

#include "app/logs/note_dialog.h"
#include "app/common/open_link.h"
#include "app/common/qt_text.h"
#include "core/log_client_texts.h"
#include "logs/classify/ip_address.h"
#include "logs/classify/ip_address_whois.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "views/head_data.h"

namespace vondrel::app {
namespace {

using views::kModeLog;

}  // namespace

LogViewShell::LogViewShell(core::Workspace& ws, views::ViewEngine& engine, views::ListInteraction& rows,
                           LogRuns& runs, QWidget* window)
    : ws_(ws), engine_(engine), rows_(rows), runs_(runs), window_(window),
      clientTexts_(core::LogClientTexts(ws.clientBook)), search_(engine, view_, cache_, runs.database()),
      filter_(ws.ui()) {
  // The view and the search share the same busy() check. The search sends filters back through
  // StartFilter, so the same guards apply to them.
  view_.dataBusy = [this] { return busy(); };
  search_.dataBusy = [this] { return busy(); };
  search_.startFilter = [this](const logs::LogFilterRequest& r) { StartFilter(r); };
  filter_.finished = [this](logs::LogFilterResult& r) { ShowFilterResult(r); };
  engine_.SetProducer(kModeLog, &view_);
  ws_.search.Register(kModeLog, &search_);
  SetSources();

  rows_.selection.logCursorMoved = [this](views::ViewEngine&, int32_t item) { view_.CursorMoved(item); };
  rows_.hooks.logRowMax = [this] { return view_.LastItem(); };
  // The hook that was installed before is kept and called first, so the other modes still describe
  // their rows. The log part only adds to it when the log mode is current.
  auto previous = rows_.hooks.describeRow;
  rows_.hooks.describeRow = [this, previous](views::ViewEngine& e, views::RowState& s, const views::TDataS& row,
                                             int column, views::RowMenuContext& c) {
    if (previous) previous(e, s, row, column, c);
    if (e.currentMode == kModeLog) DescribeRow(e, s, row, c);
  };
  RegisterActions();
  WireFilterCommands();
  // Before the runs free the database, the running filter is stopped and the visitor cache is
  // cleared, since both read from it.
  runs_.beforeFree = [this] {
    filter_.Stop();
    cache_.Clear();
    engine_.logReading = true;  // until timer step 2 shows the new data
  };
}

LogViewShell::~LogViewShell() {
  Stop();
  // Unregisters the searcher so the search no longer calls into this object after it is gone.
  ws_.search.Register(kModeLog, nullptr);
}

void LogViewShell::Stop() { filter_.Stop(); }

bool LogViewShell::busy() const { return runs_.creating() || runs_.reading() || filter_.busy(); }

// Folds the totals and every month file path into one number. Refresh and ShowFilterResult compare
// it to notice new or different data. The same paths and totals give the same sign, so the cursor
// and the filter result are kept.
int64_t LogViewShell::DatabaseSign() const {
  const logs::LogDatabase& db = runs_.database();
  // Unsigned: the mixing wraps around.
  uint64_t sign = static_cast<uint64_t>(db.totalVisitors) * 1000003u + static_cast<uint64_t>(db.totalRows);
  for (const logs::TLogData& d : db.logData) sign = sign * 31u + std::hash<std::string>{}(d.path);
  return static_cast<int64_t>(sign);
}

void LogViewShell::SetSources() {
  const store::ProgramData& data = ws_.data;
  logs::VisitorCache::Sources s;
  s.db = &runs_.database();
  s.users = &ws_.users;
  s.notes = &ws_.notes;
  // The one hide-small-images setting gives both the on/off switch and the byte limit.
  s.options.hideSmallPictures = data.settings[store::kSetHideSmallImages].on != 0;
  s.options.smallPictureBytes = data.settings[store::kSetHideSmallImages].value;
  // The correction is reset first, so a site index out of range carries over no correction from a
  // previous site.
  view_.timeCorrection = 0;
  const int site = ws_.currentSite;
  if (site >= 0 && static_cast<size_t>(site) < data.sites.size()) {
    const store::TAccounts& a = data.sites[static_cast<size_t>(site)];
    s.domain = a.domain;
    view_.timeCorrection = logs::TimeCorrection(data.hostingProfiles, a);
  }
  cache_.SetSources(s);
  logs::LogViewSources vs;
  vs.cache = &cache_;
  vs.db = &runs_.database();
  vs.countries = &runs_.countries();
  vs.users = &ws_.users;
  vs.clientTexts = &clientTexts_;
  vs.notes = &ws_.notes;
  vs.referers = &ws_.referers;
  vs.data = &ws_.data;
  view_.SetSources(vs);
}

void LogViewShell::Refresh() {
  if (busy()) return;
  SetSources();
  cache_.started = true;
  engine_.logReading = false;
  // Visitor numbers name the month files they were read from: another
  // site or new data leaves no visitor chosen.
  const int64_t sign = DatabaseSign();
  if (sign != shownSign_) {
    shownSign_ = sign;
    view_.ForgetCursor();
  }
  // Visitor numbers of a filter result name the month files it was made from.
  if (engine_.logFilterResult && sign != filterSign_) {
    view_.SetFilter({}, 0);
    engine_.logFilterResult = false;
    // The filter tab is taken off the log strip as well, so no tab points to a result that has
    // been dropped.
    views::HideFilterEntry(engine_.logStrip, engine_.modes[kModeLog].currentTab);
  }
  // The page is rebuilt only once the engine has started, and only while the log mode is the one
  // shown.
  if (engine_.started && engine_.currentMode == kModeLog) engine_.CreateDataSBegin(kModeLog);
}

void LogViewShell::FilterLog(int mode, int option, const views::SearchQuery& query, int32_t record) {
  logs::LogFilterRequest r;
  r.mode = mode;
  r.option = option;
  r.query = query;
  // Only the field that matches the mode gets the record. A negative record, such as -1 from a
  // missing link, is later refused by StartFilter.
  if (mode == logs::kFilterClient) r.client = record;
  if (mode == logs::kFilterNote) r.note = record;
  StartFilter(r);
}

void LogViewShell::FilterReportRow(const logs::ReportRowKey& key) {
  logs::LogFilterRequest r;
  r.reportRow = key;
  StartFilter(r);
}

void LogViewShell::StartFilter(const logs::LogFilterRequest& request) {
  // A request that comes while a filter or a run is busy is dropped, not queued.
  if (filter_.busy() || runs_.creating() || runs_.reading()) return;
  if ((request.mode == logs::kFilterClient && request.client < 0) ||
      (request.mode == logs::kFilterNote && request.note < 0))
    return;
  logs::LogFilterSources s;
  s.visitors.db = &runs_.database();
  s.visitors.users = &ws_.users;
  s.visitors.notes = &ws_.notes;
  s.visitors.domain = ws_.currentSite >= 0 && static_cast<size_t>(ws_.currentSite) < ws_.data.sites.size()
                          ? ws_.data.sites[static_cast<size_t>(ws_.currentSite)].domain
                          : std::string();
  s.visitors.options.hideSmallPictures = ws_.data.settings[store::kSetHideSmallImages].on != 0;
  s.visitors.options.smallPictureBytes = ws_.data.settings[store::kSetHideSmallImages].value;
  s.countries = &runs_.countries();
  // When Start refuses, the view is left as it was. Otherwise the engine shows the reading state
  // until finished calls ShowFilterResult.
  if (!filter_.Start(request, s)) return;
  engine_.logReading = true;
  engine_.CreateDataS();
  engine_.Repaint();
}

void LogViewShell::ShowFilterResult(logs::LogFilterResult& r) {
  engine_.logReading = false;
  if (r.entries.empty()) {
    // The run said "No match found"; the previous view stays.
    QApplication::beep();
    engine_.CreateDataS();
    engine_.Repaint();
    return;
  }
  view_.SetFilter(std::move(r.entries), r.rows);
  // Records which database the result was made from, so Refresh drops the result once the sign
  // differs.
  filterSign_ = DatabaseSign();
  cache_.Clear();
  engine_.logFilterResult = engine_.filterResult = true;
  views::ShowFilterEntry(engine_.logStrip);
  // ShowFilterEntry appends the filter tab, so the last strip entry is that tab. Its cursor and
  // the site's saved position are reset only when the tab index is below kViewPositions, the bound
  // both arrays are indexed under.
  const int tab = static_cast<int>(engine_.logStrip.entries.size()) - 1;
  engine_.modes[kModeLog].currentTab = tab;
  if (tab < store::kViewPositions) engine_.logCursor[static_cast<size_t>(tab)] = 0;  // a new list
  const int site = ws_.currentSite;
  if (site >= 0 && static_cast<size_t>(site) < ws_.data.sites.size() && tab < store::kViewPositions)
    ws_.data.sites[static_cast<size_t>(site)].viewPosition[static_cast<size_t>(tab)] = 0;
  engine_.CreateDataSBegin(kModeLog);
  ws_.RunCommand(core::kStepRefreshView);
}

void LogViewShell::DescribeRow(views::ViewEngine& e, views::RowState& s, const views::TDataS& row,
                               views::RowMenuContext& c) {
  // These context fields are set before any early return, so the menu gets the settings and the
  // whois names even when no visitor is found.
  c.hasVisitor = false;
  c.fullCountryNames = ws_.data.settings[store::kSetFullCountryName].on != 0;
  c.requestStatusShown = ws_.data.settings[store::kSetRequestStatus].on != 0;
  const logs::WhoisServices whois = logs::DefaultWhoisServices();
  c.whois1 = whois[0].name;
  c.whois2 = whois[1].name;
  if (!c.inListPart || busy()) return;
  // The visitor row: below a client or note line, else the nearest at or above.
  const int at = static_cast<int>(&row - e.page.rows.data());
  int visitorRow = -1;
  if (row.rowKind == views::kRowVisitorWithNote) {
    if (at + 1 < e.page.used && e.page.rows[at + 1].itemNumber >= 1) visitorRow = at + 1;
  } else {
    // Walks up over item, day-heading and note lines and stops at any other kind of row. The first
    // row with itemNumber >= 1 is the visitor. For example, from a day heading at row 5 whose row
    // 4 is a visitor item, row 4 is taken.
    for (int i = at; i >= 0 && visitorRow < 0; --i) {
      const int kind = e.page.rows[i].rowKind;
      if (kind != views::kRowItem && kind != views::kRowDayHeading && kind != views::kRowVisitorWithNote) break;
      if (e.page.rows[i].itemNumber >= 1) visitorRow = i;
    }
  }
  // A row whose visitor can't be loaded leaves hasVisitor false, so the menu shows no visitor
  // commands.
  if (visitorRow < 0 || !cache_.LoadIP(e.page.rows[visitorRow].rowRecord, logs::kLoadLinks)) return;
  const logs::TVisitor& v = cache_.current().v;
  s.visitorContext = store::TNote{};
  s.visitorContext.ip = v.ip;
  s.visitorContext.parts = 4;
  s.visitorContext.host = v.host;
  s.visitorContext.cookie = v.cookie;
  s.linkedClient = s.linkedNote = -1;
  // A note line just above the visitor tells, by its first text, whether the visitor is linked to
  // a client or to a note. Its record is kept for actions 11 and 12 and for NoteAction.
  if (visitorRow > 0) {
    const views::TDataS& above = e.page.rows[visitorRow - 1];
    if (above.rowKind == views::kRowVisitorWithNote) {
      if (above.rowTexts[0] == logs::kLinkedClient) s.linkedClient = above.rowRecord;
      if (above.rowTexts[0] == logs::kLinkedNote) s.linkedNote = above.rowRecord;
    }
  }
  c.hasVisitor = true;
}

void LogViewShell::NoteAction(int tag) {
  views::RowState& s = rows_.state;
  std::vector<store::TNote>& notes = ws_.notes;
  // Tags 2 and 3 need a linked note in range and do nothing otherwise. The cache is still cleared
  // in every case.
  const bool linked = s.linkedNote >= 0 && static_cast<size_t>(s.linkedNote) < notes.size();
  if (tag == 1) {
    EditNote(window_, notes, -1, s.visitorContext, ws_.noteChanged);
  } else if (tag == 2 && linked) {
    EditNote(window_, notes, s.linkedNote, notes[static_cast<size_t>(s.linkedNote)], ws_.noteChanged);
  } else if (tag == 3 && linked) {
    if (!ws_.ui().MessageBoxYN(util::chooseText(RU("Удалить Заметку?"), "Delete Note?"))) return;
    // The note is blanked in place rather than erased, so every other note keeps its index.
    notes[static_cast<size_t>(s.linkedNote)] = store::TNote{};
    ws_.noteChanged = true;
  }
  // Visitors are linked to notes again when next shown.
  cache_.Clear();
}

void LogViewShell::OpenWhois(int service) {
  const logs::WhoisServices whois = logs::DefaultWhoisServices();
  // The index is 0 or 1, from actions 13 and 14. A service that is not filled opens nothing.
  const logs::WhoisService& w = whois[static_cast<size_t>(service)];
  if (!logs::IsFilled(w)) return;
  const store::TNote& v = rows_.state.visitorContext;
  OpenLogLink(ws_.ui(), logs::WhoisLink(w, logs::IPFromBytes(v.ip), v.host));
}

void LogViewShell::WireFilterCommands() {
  // Hidden in the log edition, which loads no clients.
  const std::pair<const char*, int> commands[] = {
      {"N53", logs::kFilterAnyClient}, {"N55", logs::kFilterAnyNote}, {"N57", logs::kFilterFirstVisit}};
  // Each action is found by object name in the window. If the window is null or has no action of
  // that name, the command is simply left unwired.
  for (const auto& [name, mode] : commands)
    if (auto* a = window_ ? window_->findChild<QAction*>(name) : nullptr)
      connect(a, &QAction::triggered, this, [this, mode] { FilterLog(mode, 0, {}); });
}

void LogViewShell::RegisterActions() {
  views::ActionDispatcher& a = rows_.actions;
  // Tags 1, 2 and 3 are new, edit and delete note, all handled by NoteAction.
  for (int tag : {1, 2, 3}) a.Register(tag, [this, tag](const views::MenuEntry&) { NoteAction(tag); });
  auto countryNames = [this](bool full) {
    ws_.data.settings[store::kSetFullCountryName].on = full ? 1 : 0;
    // The countries are loaded again so that names are shown in the newly chosen long or short
    // form.
    runs_.LoadCountries();
  };
  a.Register(4, [countryNames](const views::MenuEntry&) { countryNames(true); });
  a.Register(5, [countryNames](const views::MenuEntry&) { countryNames(false); });
  // The address filters: the prefix (or the host) as a filtering search.
  for (int tag : {views::kActIpFilter2, views::kActIpFilter3, views::kActIpFilter4})
    a.Register(tag, [this](const views::MenuEntry& entry) {
      views::SearchQuery q;
      // The search text is always the lowered argument. The numeric address and its part count are
      // added only when the visitor has a nonzero address and the argument parses into at least
      // one part.
      q.text = util::LowerCase(entry.argument);
      const logs::ParsedIP ip = logs::StrToIP(entry.argument);
      if (logs::IPFromBytes(rows_.state.visitorContext.ip) != 0 && ip.parts > 0) {
        q.address = logs::IPNumeric(ip.ip);
        q.addressParts = ip.parts;
      }
      FilterLog(logs::kFilterSearch, 0, q);
    });
  // When there is no linked note or client, the record is -1 and StartFilter ignores the request.
  a.Register(11, [this](const views::MenuEntry&) { FilterLog(logs::kFilterNote, 0, {}, rows_.state.linkedNote); });
  a.Register(12, [this](const views::MenuEntry&) { FilterLog(logs::kFilterClient, 0, {}, rows_.state.linkedClient); });
  a.Register(13, [this](const views::MenuEntry&) { OpenWhois(0); });
  a.Register(14, [this](const views::MenuEntry&) { OpenWhois(1); });
  a.Register(53, [this](const views::MenuEntry&) {
    store::TSetting& s = ws_.data.settings[store::kSetRequestStatus];
    // Action 53 flips the request-status setting between 0 and 1.
    s.on = s.on ? 0 : 1;
  });
}

}  // namespace vondrel::app
