// Saving the shown traffic report as a file: one self-contained HTML page or
// CSV. Offered at the end of the Log menu and of the report view's row menu.
// Interface thread.
#pragma once
#include <functional>
#include <string>

#include "views/row_actions.h"

class QAction;

namespace vondrel::logs {
class ReportView;
}

namespace vondrel::app {

class TForm1;

enum class ReportFile { Page, Csv };

class ReportExport {
 public:
  // Adds the menu entries and the row-menu actions (tags 41 and 42, which
  // no other menu uses).
  ReportExport(TForm1& form, logs::ReportView& view);
  ReportExport(const ReportExport&) = delete;
  ReportExport& operator=(const ReportExport&) = delete;

  static constexpr int kTagSavePage = 41;
  static constexpr int kTagSaveCsv = 42;

  // The report the view shows with a computed table, 0 when none.
  int Shown() const;
  // Writes the shown report to `path` (native bytes). False when no report
  // is shown or the file cannot be written; the user was told.
  bool Save(ReportFile kind, const std::string& path);
  // Asks where to save (askPath), then saves; nothing when the user cancels.
  void SaveAs(ReportFile kind);

  // The file chooser: the chosen path, "" when cancelled. Tests replace it.
  std::function<std::string(ReportFile kind, const std::string& suggested)> askPath;

 private:
  void AddRowMenuEntries(views::RowMenu& menu) const;
  // The file name offered first: "<site> <report>.html" or ".csv".
  std::string SuggestedName(ReportFile kind) const;

  TForm1& form_;
  logs::ReportView& view_;
  QAction* savePage_ = nullptr;
  QAction* saveCsv_ = nullptr;
};

}  // namespace vondrel::app
