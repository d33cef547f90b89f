/*
 * Saves the traffic report on screen as an HTML page or a CSV file. The constructor adds two
 * entries to the Log menu and registers two row-menu actions; both paths call SaveAs. SaveAs asks
 * for a path through the replaceable askPath and hands it to Save, which renders the report and
 * replaces the file. Shown gates all of it: it is nonzero only in the traffic-reports mode with a
 * chosen, computed report, and the menu entries are enabled or added only then.
 */
#include "app/shell/report_export.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QStandardPaths>

#include "app/common/qt_text.h"
#include "app/shell/main_window.h"
#include "core/file_ops.h"
#include "logs/reports/report_html.h"
#include "logs/reports/report_text.h"
#include "logs/reports/report_view.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

using util::chooseText;

// Both menus and the file dialog title use this text, so all three follow the current language.
std::string Caption(ReportFile kind) {
  return kind == ReportFile::Page
             ? chooseText(RU("Сохранить отчет как страницу..."), "Save report as page...")
             : chooseText(RU("Сохранить отчет как CSV..."), "Save report as CSV...");
}

}  // namespace

ReportExport::ReportExport(TForm1& form, logs::ReportView& view) : form_(form), view_(view) {
  // Without a Log1 menu the Log menu entries are skipped, but the row-menu actions below are still
  // wired.
  if (QMenu* log = form.findChild<QMenu*>("Log1")) {
    log->addSeparator()->setObjectName("SaveReportSeparator");
    savePage_ = log->addAction(QString());
    savePage_->setObjectName("SaveReportPage");
    saveCsv_ = log->addAction(QString());
    saveCsv_->setObjectName("SaveReportCsv");
    // The menu is the connection context, so the slots go away with the menu.
    QObject::connect(savePage_, &QAction::triggered, log, [this] { SaveAs(ReportFile::Page); });
    QObject::connect(saveCsv_, &QAction::triggered, log, [this] { SaveAs(ReportFile::Csv); });
    // Captions follow the language; the entries work while a report is shown.
    QObject::connect(log, &QMenu::aboutToShow, log, [this] {
      // Refreshed on every opening, so a language switch or a change of view takes effect without
      // rebuilding the menu.
      const bool shown = Shown() != 0;
      savePage_->setText(ToQt(Caption(ReportFile::Page)));
      saveCsv_->setText(ToQt(Caption(ReportFile::Csv)));
      savePage_->setEnabled(shown);
      saveCsv_->setEnabled(shown);
    });
  }

  views::ListInteraction& rows = form.rowInteraction();
  rows.actions.Register(kTagSavePage, [this](const views::MenuEntry&) { SaveAs(ReportFile::Page); });
  rows.actions.Register(kTagSaveCsv, [this](const views::MenuEntry&) { SaveAs(ReportFile::Csv); });
  // The shown menu is the interaction's own: the entries join it there.
  auto show = rows.hooks.showMenu;
  // Wraps any showMenu set earlier: the save entries are appended first, then the earlier hook
  // shows the interaction's menu.
  rows.hooks.showMenu = [this, show](const views::RowMenu&, int x, int y) {
    views::RowMenu& menu = form_.rowInteraction().menu;
    AddRowMenuEntries(menu);
    if (show) show(menu, x, y);
  };

  askPath = [this](ReportFile kind, const std::string& suggested) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents folder is known.
    if (folder.isEmpty()) folder = QDir::homePath();
    const QString filter = kind == ReportFile::Page ? QStringLiteral("HTML (*.html *.htm)") : QStringLiteral("CSV (*.csv)");
    const QString path = QFileDialog::getSaveFileName(&form_, ToQt(Caption(kind)),
                                                      QDir(folder).filePath(ToQt(suggested)), filter);
    // QFileDialog returns an empty string on cancel, which SaveAs treats as "do nothing".
    return path.toStdString();
  };
}

int ReportExport::Shown() const {
  if (form_.engine().currentMode != views::kModeTrafficReports) return 0;
  const int report = view_.chosen;
  // Only indices from kReportTraffic to kReportFilter with a ready table count; anything else
  // gives 0.
  if (report < logs::kReportTraffic || report > logs::kReportFilter || !view_.reports[report].ready) return 0;
  return report;
}

void ReportExport::AddRowMenuEntries(views::RowMenu& menu) const {
  if (Shown() == 0) return;
  views::AddMenuButton(menu, views::kActSeparator, {});
  for (ReportFile kind : {ReportFile::Page, ReportFile::Csv}) {
    views::MenuEntry e;
    e.tag = kind == ReportFile::Page ? kTagSavePage : kTagSaveCsv;
    e.caption = Caption(kind);
    menu.push_back(e);
  }
}

std::string ReportExport::SuggestedName(ReportFile kind) const {
  const core::Workspace& ws = form_.workspace();
  const int report = Shown();
  const logs::TReports& r = view_.reports[report];
  std::string name;
  if (ws.currentSite >= 0 && ws.currentSite < static_cast<int>(ws.data.sites.size()))
    name = ws.data.sites[static_cast<size_t>(ws.currentSite)].name + " ";
  // A search result is named after the report it was made from.
  name += logs::ReportName(report == logs::kReportFilter ? r.source : report);
  // Slashes and control characters would break the file name, so each becomes '_': "a/b" turns
  // into "a_b".
  for (char& c : name)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
  return name + (kind == ReportFile::Page ? ".html" : ".csv");
}

bool ReportExport::Save(ReportFile kind, const std::string& path) {
  util::Ui& ui = form_.workspace().ui();
  const int report = Shown();
  if (report == 0) {
    ui.MessageBoxOK(chooseText(RU("Откройте отчет"), "Open a report first"));
    return false;
  }
  const logs::TReports& r = view_.reports[report];
  // The search report keeps the rows of the report it was made from.
  const int source = report == logs::kReportFilter ? r.source : report;
  std::string bytes;
  if (kind == ReportFile::Csv) {
    bytes = logs::ReportAsCsv(r);
  } else {
    const core::Workspace& ws = form_.workspace();
    std::string site;
    if (ws.currentSite >= 0 && ws.currentSite < static_cast<int>(ws.data.sites.size()))
      site = ws.data.sites[static_cast<size_t>(ws.currentSite)].name;
    bytes = logs::ReportAsHtml(source, r, site);
  }
  // Writes the whole file at once with mode 0644; on failure the message shows the path in the
  // interface's byte encoding.
  if (!core::ReplaceFile(path, bytes, 0644)) {
    ui.MessageBoxOK(chooseText(RU("Ошибка при записи файла: "), "File write error: ") + util::Utf8ToCp1251(path));
    return false;
  }
  ui.SetStatus(chooseText(RU("Отчет сохранен: "), "Report saved: ") + util::Utf8ToCp1251(path));
  return true;
}

void ReportExport::SaveAs(ReportFile kind) {
  // With nothing shown, Save is called with an empty path only so the user gets its "open a
  // report" message instead of a file dialog.
  if (Shown() == 0) {
    Save(kind, {});
    return;
  }
  const std::string path = askPath ? askPath(kind, SuggestedName(kind)) : std::string();
  if (!path.empty()) Save(kind, path);
}

}  // namespace vondrel::app
