// The log view in the main window: the visitor cache, the producer of mode
// 4, its search target, the filter thread, the log menu's client and note
// filters and the row actions of a visitor (notes, address filters, whois
// links, country names, request status).
// Everything here wires toolkit-free parts of logs/ to the window.
// Interface thread only.
#pragma once
#include <QObject>

#include <cstdint>

#include "app/logs/log_filter_thread.h"
#include "app/logs/log_runs.h"
#include "core/workspace.h"
#include "logs/view/log_search.h"
#include "logs/view/log_view.h"
#include "logs/reports/report_row_filter.h"
#include "logs/view/visitor_cache.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

class QWidget;

namespace vondrel::app {

class LogViewShell : public QObject {
  Q_OBJECT
 public:
  // Registers the producer, the selection and menu hooks and the actions
  // with engine and rows; window owns the note dialog.
  LogViewShell(core::Workspace& ws, views::ViewEngine& engine, views::ListInteraction& rows, LogRuns& runs,
               QWidget* window);
  ~LogViewShell() override;

  // Timer step 2: the log data (or the notes) may have changed: new
  // sources, the cache emptied, the log view rebuilt when it is shown.
  void Refresh();

  // FilterLog: starts a filter run unless one is active. mode -2 and -4
  // take `record` (client or note); the search form (mode >= -1) the query.
  void FilterLog(int mode, int option, const views::SearchQuery& query, int32_t record = -1);
  // The visitors behind a data row of the log reports 9..13 (click kind 3).
  void FilterReportRow(const logs::ReportRowKey& key);

  // Ends a running filter (closing).
  void Stop();

  views::SearchTarget& searchTarget() { return search_; }
  logs::LogView& view() { return view_; }
  logs::VisitorCache& cache() { return cache_; }
  TFilterLog& filterThread() { return filter_; }
  // The log data must not be read now (processing, re-reading, filtering).
  bool busy() const;

 private:
  void SetSources();
  void StartFilter(const logs::LogFilterRequest& request);
  void ShowFilterResult(logs::LogFilterResult& result);
  void DescribeRow(views::ViewEngine& e, views::RowState& s, const views::TDataS& row, views::RowMenuContext& c);
  void RegisterActions();
  // The log menu's filters by every client, every note and first visits.
  void WireFilterCommands();
  void NoteAction(int tag);
  void OpenWhois(int service);
  // A sign of the opened month files; a filter result belongs to one.
  int64_t DatabaseSign() const;

  core::Workspace& ws_;
  views::ViewEngine& engine_;
  views::ListInteraction& rows_;
  LogRuns& runs_;
  QWidget* window_;
  logs::VisitorCache cache_;
  logs::ClientTexts clientTexts_;
  logs::LogView view_{engine_};
  logs::LogSearchTarget search_;
  TFilterLog filter_;
  int64_t filterSign_ = -1;
  int64_t shownSign_ = -1;  // the month files the log view last showed
};

}  // namespace vondrel::app
