/*
 * Produces the rows of the log-file view over one of three catalogues: the site's month files, its
 * log files, or a remote list. Mark presses, lock-all and delete act on that same catalogue.
 * Catalogue picks the vector by `list`, so ItemCount, Produce, PressMark and DeleteEntry all index
 * the same entries, and a row's record is a plain index. The free functions give captions, menu
 * texts and questions in the interface language, and decide what closing the window starts.
 */
#include "logs/sites/log_files_window_model.h"

#include <unistd.h>

#include "logs/db/log_catalogue.h"
#include "logs/db/log_data.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/lang.h"
#include "views/icons.h"
#include "views/view_mode.h"

namespace vondrel::logs {

std::vector<store::TLogFile2>* LogFilesView::Catalogue() {
  // Any `list` value other than the two site lists selects the remote list. The site lists need a
  // site, and null means there is nothing to show.
  switch (list) {
    case kBasesList: return site_ ? &site_->logBases : nullptr;
    case kLogsList: return site_ ? &site_->logFiles : nullptr;
    default: return remote_;
  }
}

int LogFilesView::ItemCount(int, int) {
  const auto* c = Catalogue();
  return c ? static_cast<int>(c->size()) : 0;
}

void LogFilesView::Produce(int, views::TViewMode& view, views::ViewPage& page) {
  const auto* c = Catalogue();
  if (!c) return;
  // Rows start at the scroll position and stop once the page refuses another row. The row record
  // and the mark's link are both the catalogue index, which PressMark and DeleteEntry receive
  // back.
  for (int32_t i = view.scrollTop; i < static_cast<int32_t>(c->size()); ++i) {
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) break;
    const store::TLogFile2& f = (*c)[i];
    row->itemNumber = i + 1;
    row->rowRecord = i;
    row->cells[0].text = std::to_string(i + 1) + ". " + f.path;
    if (f.fileSize != 0) row->cells[1].text = util::SizeToStr(f.fileSize);
    row->cells[1].alignment = views::kAlignRight;
    row->cells[2].text = MonthOfDate(f.date);
    views::TStringX& mark = row->cells[3];
    if (list == kBasesList)
      mark.icon = f.active ? views::kIconLockClosed : views::kIconLockOpen;
    else
      mark.icon = f.active ? views::kIconChecked : views::kIconUnchecked;
    mark.clickKind = views::kClickLogFileChosen;
    mark.recordLink = i;
    const bool damaged = list == kBasesList && f.seen == kMonthDamaged;
    if (damaged) row->cells[2].text += DamagedMark();
    // A month file is stale when the last re-read did not see it (seen 0), and a log file when its
    // size is 0. Remote entries are never stale. A damaged month takes the damaged colour over the
    // stale one.
    const bool stale = list == kBasesList ? !f.seen : (list == kLogsList && f.fileSize == 0);
    if (stale || damaged)
      for (int col = 0; col < 3; ++col) row->cells[col].textColour = damaged ? kColourDamaged : kColourStale;
  }
}

bool LogFilesView::PressMark(int32_t record, bool dragging) {
  auto* c = Catalogue();
  if (!c || record < 0 || record >= static_cast<int32_t>(c->size())) return false;
  store::TLogFile2& f = (*c)[record];
  // A press sets paintState_ to the opposite of the pressed entry. Later drag passes give each
  // entry that state, so entries that already match report false. Example: a press on an active
  // entry sets paintState_ to false, and every entry passed over turns inactive.
  if (!dragging) paintState_ = !f.active;
  const uint8_t state = paintState_ ? 1 : 0;
  if (f.active == state) return false;
  f.active = state;
  return true;
}

void LogFilesView::SetAllBases(bool locked) {
  if (!site_) return;
  for (store::TLogFile2& f : site_->logBases) f.active = locked ? 1 : 0;
}

void LogFilesView::DeleteEntry(int32_t record, bool permanent) {
  auto* c = Catalogue();
  if (!c || record < 0 || record >= static_cast<int32_t>(c->size())) return;
  store::TLogFile2& f = (*c)[record];
  // Month and remote entries keep their place and only lose their mark.
  if (list != kLogsList) {
    f.active = 0;
    return;
  }
  // The disk file is removed only when `permanent` is set and a path exists. The path is cleared
  // in either case.
  if (permanent && !f.path.empty()) unlink(f.path.c_str());
  f.path.clear();
}

void LogFilesView::AfterDelete() {
  if (list == kLogsList && site_) SortLogFile2(site_->logFiles, false);
}

std::string MonthOfDate(double date) {
  // A date of 0 means none, which leaves the month cell empty.
  if (date == 0) return "";
  const util::DateParts p = util::DecodeDateTime(date);
  return std::to_string(p.year) + " " + util::MonthNameEn(p.month);
}

std::string DamagedMark() { return util::chooseText(RU(" (повреждена)"), " (damaged)"); }

std::string LogFilesCaption(int list) {
  switch (list) {
    case kBasesList: return util::chooseText(RU("Лог базы"), "Log Data");
    case kLogsList: return util::chooseText(RU("Лог файлы"), "Log Files");
    default: return "FTP";
  }
}

std::string LogFilesMainButton(bool remoteEmpty) {
  return remoteEmpty ? "Ok" : util::chooseText(RU("Закачать и обработать"), "Download and process");
}

std::string LogFilesWindowText(LogFilesText id) {
  using util::chooseText;
  switch (id) {
    case LogFilesText::kActionsMenu: return chooseText(RU("Действия"), "Actions");
    case LogFilesText::kBasesButton: return chooseText(RU("Базы"), "Data");
    case LogFilesText::kLogsButton: return chooseText(RU("Логи"), "Logs");
    case LogFilesText::kAddMenu: return chooseText(RU("Добавить Лог файл"), "Add log file");
    case LogFilesText::kAddButton: return chooseText(RU("Добавить"), "Add");
    case LogFilesText::kLockAllMenu: return chooseText(RU("Заблокировать все базы"), "Lock all Data");
    case LogFilesText::kUnlockAllMenu: return chooseText(RU("Снять блокировку со Всех Баз"), "UnLock all Data");
    case LogFilesText::kReadLogDataMenu: return chooseText(RU("Перечитать Лог базы"), "Read log data");
    case LogFilesText::kReadIntervalMenu: return chooseText(RU("Интервал чтения"), "Read interval");
    case LogFilesText::kDownloadMenu: return chooseText(RU("Загрузить логи"), "Download log files");
    case LogFilesText::kDownloadButton: return chooseText(RU("Скачать"), "Download");
    case LogFilesText::kOpenFolderMenu: return chooseText(RU("Открыть папку с Базами"), "Open Data folder");
    case LogFilesText::kOpenFolderButton: return chooseText(RU("Открыть"), "Open");
    case LogFilesText::kProcessLogs: return chooseText(RU("Обработать Логи"), "Process log files");
  }
  return {};
}

std::string ReadIntervalLabel() { return util::chooseText(RU("Интервал чтения:"), "Read interval:"); }

std::string LockAllQuestion() { return util::chooseText(RU("Заблокировать Все Базы?"), "Lock all Data?"); }

std::string UnlockAllQuestion() {
  return util::chooseText(RU("Снять блокировку со Всех Баз?"), "UnLock all Data?");
}

// Not ok (Cancel or the frame) disconnects whatever the other flags say. Ok with remote entries
// only downloads, and only an empty remote list lets the check box choose between processing and
// nothing.
LogFilesClose OnLogFilesClose(bool ok, bool remoteEmpty, bool processChecked) {
  if (!ok) return LogFilesClose::kDisconnect;
  if (!remoteEmpty) return LogFilesClose::kDownloadOnly;
  return processChecked ? LogFilesClose::kProcess : LogFilesClose::kNothing;
}

}  // namespace vondrel::logs
