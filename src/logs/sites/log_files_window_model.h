// The log-file window without its window: the producer of view mode 11 over
// the three lists (month files, log files, the remote list of a download),
// the marks a press or a drag toggles, the texts and what closing does.
// Interface thread (the catalogues belong to the main window's site table).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"
#include "views/view_producer.h"

namespace vondrel::logs {

// The window's lists, numbered as views::LogFileList (the generic delete).
enum LogFilesList : int { kBasesList = 0, kLogsList = 1, kRemoteList = 2 };

// Text colour of month files not seen by the last re-read and of empty log
// files (a background would leave the empty size cell out).
constexpr int32_t kColourStale = 190 | (0 << 8) | (0 << 16);
// Text colour of month files the last re-read found damaged; their month
// cell carries DamagedMark().
constexpr int32_t kColourDamaged = 200 | (100 << 8) | (0 << 16);

class LogFilesView : public views::ViewProducer {
 public:
  // `site` and `remote` must outlive the view; either may be null.
  LogFilesView(store::TAccounts* site, std::vector<store::TLogFile2>* remote) : site_(site), remote_(remote) {}

  int list = kLogsList;
  // The catalogue of the list shown (null without a site or remote list).
  std::vector<store::TLogFile2>* Catalogue();
  bool RemoteEmpty() const { return !remote_ || remote_->empty(); }

  int ItemCount(int mode, int tab) override;
  void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override;

  // A press on an entry's mark toggles its `active` flag; a pass with the
  // button held gives the entry the state of that press. False when the
  // entry does not exist or nothing changed.
  bool PressMark(int32_t record, bool dragging);
  // Every month file closed (locked) or open.
  void SetAllBases(bool locked);
  // The generic delete's part: month and remote entries lose their mark; a
  // log-file entry loses its path (the file itself goes too when
  // `permanent`). AfterDelete drops the cleared log-file entries.
  void DeleteEntry(int32_t record, bool permanent);
  void AfterDelete();

 private:
  store::TAccounts* site_;
  std::vector<store::TLogFile2>* remote_;
  bool paintState_ = false;  // the state a drag paints
};

// "YYYY Month" of a date; "" for 0.
std::string MonthOfDate(double date);
// " (повреждена)" / " (damaged)", after the month of a damaged month file.
std::string DamagedMark();
// The window caption of a list.
std::string LogFilesCaption(int list);
// The main button: "Ok" while the remote list is empty, else
// "Закачать и обработать" / "Download and process" (with "Cancel" beside).
std::string LogFilesMainButton(bool remoteEmpty);
// The texts of the window's menu, tool buttons and check box.
enum class LogFilesText {
  kActionsMenu,
  kBasesButton,
  kLogsButton,
  kAddMenu,
  kAddButton,
  kLockAllMenu,
  kUnlockAllMenu,
  kReadLogDataMenu,
  kReadIntervalMenu,
  kDownloadMenu,
  kDownloadButton,
  kOpenFolderMenu,
  kOpenFolderButton,
  kProcessLogs,
};
// The text in the interface language.
std::string LogFilesWindowText(LogFilesText id);
// "Интервал чтения:" / "Read interval:".
std::string ReadIntervalLabel();
// The lock-all and unlock-all questions.
std::string LockAllQuestion();
std::string UnlockAllQuestion();

// What closing the window starts.
enum class LogFilesClose { kNothing, kProcess, kDownloadOnly, kDisconnect };
// ok: the main button closed it (not "Cancel" or the frame).
LogFilesClose OnLogFilesClose(bool ok, bool remoteEmpty, bool processChecked);

}  // namespace vondrel::logs
