// Shared helpers of the log database tests: access-log lines, a site in a
// temporary folder, and a seeded generator of varied logs.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "logs/db/log_data.h"
#include "logs/db/log_process.h"
#include "store/records.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/ui.h"

namespace vondrel::logs::testutil {

// One combined-format line, with "\n".
std::string Line(const std::string& client, int year, int month, int day, int hour, int minute,
                 int second, const std::string& request, int status = 200, int size = 100,
                 const std::string& referer = "-", const std::string& agent = "Mozilla/5.0");

// A site "example.com" whose log folder is dir/logs/.
struct TestSite {
  explicit TestSite(const vondrel::testing::TempDir& dir);
  // Writes a log file into dir and adds it to the catalogue as active.
  void AddLog(const std::string& name, const std::string& text);
  std::string MonthPath(int year, int month) const;

  const vondrel::testing::TempDir& dir;
  store::TAccounts site;
  LogOptions options;
};

// A log of `lines` lines in time order from `start` (a day count) with a
// mean gap of `meanGapSeconds`: a pool of clients (addresses and a few host
// names), pages with pictures, cookies, search and other referers, robots,
// repeated requests and times that repeat. With disorder, about one line in
// 150 carries a time up to 8 hours earlier than its neighbours.
std::string GenerateLog(uint64_t seed, int lines, double start, int meanGapSeconds,
                        uint32_t clients = 60, bool disorder = false);

// A whole processing run of the site, and the re-read of its month files,
// with a scripted Ui and no cancellation.
inline ProcessResult Process(TestSite& s) {
  std::atomic<bool> cancel{false};
  vondrel::testing::ScriptedUi ui;
  return ProcessLogs(s.site, s.options, cancel, ui);
}
inline ReadResult Read(TestSite& s, LogDatabase& db) {
  std::atomic<bool> cancel{false};
  vondrel::testing::ScriptedUi ui;
  return ReadLogBases(s.site, SiteFolder(s.site, s.options), db, cancel, ui);
}

// Cancels the run at its n-th progress update.
class CancellingUi : public util::NullUi {
 public:
  CancellingUi(std::atomic<bool>& cancel, int at) : cancel_(cancel), at_(at) {}
  void SetBar(int64_t) override {
    if (++updates_ == at_) cancel_ = true;
  }

 private:
  std::atomic<bool>& cancel_;
  int at_;
  int updates_ = 0;
};

}  // namespace vondrel::logs::testutil
