// The reports in the main window: the sales report view as the producer of
// mode 3, the traffic report view as the producer of the other report modes, its presses (heading block, rows, headings, header
// sort), the interval dialog and the chooser drop-down, recomputation after
// a re-read, and the report slots read with the Data file. Interface thread.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include "book/sales_report_view.h"
#include "logs/reports/report_view.h"

namespace vondrel::app {

class TForm1;
class ReportExport;

class ReportWiring {
 public:
  // Plugs itself into the form's engine, row interaction and workspace hooks.
  explicit ReportWiring(TForm1& form);
  ~ReportWiring();
  ReportWiring(const ReportWiring&) = delete;
  ReportWiring& operator=(const ReportWiring&) = delete;

  // The view: the producer of mode 5 and the search target of mode 5.
  logs::ReportView& view() { return view_; }
  // The producer of mode 3 (the sales reports).
  book::SalesReportView& salesView() { return sales_; }
  // Saving the shown report as a page or CSV (Log menu, row menu).
  ReportExport& exporter() { return *export_; }

  // Seams the log view fills in: a report row asked for its visitors (the
  // log filter run), and the traffic report's jump of the log to a time.
  std::function<void(const logs::ReportDrillDown& row)> reportDrillDown;
  std::function<void(double time)> logJumpToTime;
  // Whether the log filter run is active (no report is computed meanwhile).
  std::function<bool()> filterRunning;

 private:
  int ChooseOption(const std::vector<std::string>& items, int current, int x, int y);

  TForm1& form_;
  logs::ReportView view_;
  book::SalesReportView sales_;
  logs::ReportHeaderInteraction header_;
  std::array<double, 6> lastRead_{};  // what the last re-read left: site, files, visitors, rows, months
  std::unique_ptr<ReportExport> export_;
};

}  // namespace vondrel::app
