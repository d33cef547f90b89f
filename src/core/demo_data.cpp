#include "core/demo_data.h"
#include "core/demo_mail.h"

#include <cmath>
#include <cstdio>

#include "core/file_ops.h"
#include "logs/classify/country_file.h"
#include "logs/parse/log_generator.h"
#include "logs/sites/site_ops.h"
#include "util/dates.h"
#include "util/files.h"

namespace vondrel::core {
namespace {

// About 3 MB a month: one line every ~3 minutes on average, some 40 visits a
// day, so that a report by day has rows on every day.
constexpr uint32_t kMaxGapSeconds = 400;

// One month of log, from its first day up to its end or `until`.
std::string MonthLog(int year, int month, uint64_t seed, double until) {
  const double start = util::EncodeDate(year, month, 1);
  double end = month == 12 ? util::EncodeDate(year + 1, 1, 1) : util::EncodeDate(year, month + 1, 1);
  if (until < end) end = until;
  // The site's own clicks name the site's own host, so they are no referrers.
  logs::LogGenerator g(seed, start, kMaxGapSeconds, logs::LogStyle{kDemoSite, true});
  std::string out;
  for (;;) {
    const size_t before = out.size();
    g.AppendLine(out);
    if (g.time() >= end) {
      out.resize(before);
      break;
    }
  }
  return out;
}

}  // namespace

std::string MakeDemo(HeadlessData& h, std::atomic<bool>& cancel, util::Ui& ui, SiteRun* run) {
  if (h.dataFileExisted()) return "the data folder " + h.dataFolder() + " already has a Data file";
  const std::string logs = h.LogFolder();
  if (util::Status made = MakeFolders(logs, 0700); !made)
    return util::WithReasonInLine("cannot create the log folder " + logs, made);

  // The months up to today, so that the reports' default interval (the
  // last 90 days) shows them.
  const double today = std::floor(util::Now());
  const util::DateParts now = util::DecodeDateTime(today);
  const int first = now.year * 12 + (now.month - 1) - (kDemoMonths - 1);
  std::vector<std::string> files;
  for (int i = 0; i < kDemoMonths; ++i) {
    const int year = (first + i) / 12, month = (first + i) % 12 + 1;
    char name[64];
    std::snprintf(name, sizeof name, "%s-%04d-%02d.log", kDemoSite, year, month);
    const std::string path = logs + name;
    if (util::Status written = util::WriteTxtFile(path, MonthLog(year, month, static_cast<uint64_t>(i + 1), today));
        !written)
      return util::WithReasonInLine("cannot write the demo log", written);
    files.push_back(path);
  }
  const std::string countrySource = ProgramFileFolder(h.environment(), "country.dat");
  if (!countrySource.empty()) logs::InstallCountryDat(h.dataFolder(), countrySource);

  int index = logs::FindSite(h.data, kDemoSite);
  if (index < 0) index = logs::AddSite(h.data, kDemoSite);
  if (index < 0) return "cannot add the site";
  logs::AddLogFiles(h.data.sites[static_cast<size_t>(index)], files);
  SiteRun r = ProcessSite(h, index, cancel, ui);
  if (run) *run = r;
  if (r.process.folderError) return "cannot create the site folder under " + logs;
  if (r.process.cancelled) return "cancelled";
  if (util::Status mails = MakeDemoMails(h.dataFolder(), today, h.data.folderLists.mailFolders); !mails)
    return util::WithReasonInLine("cannot write the demo mails", mails);
  if (util::Status saved = h.Save(); !saved)
    return util::WithReasonInLine("cannot save the Data file in " + h.dataFolder(), saved);
  return "";
}

}  // namespace vondrel::core
