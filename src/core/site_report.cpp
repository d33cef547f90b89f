#include "core/site_report.h"

#include <atomic>

#include "logs/classify/country_file.h"
#include "logs/db/log_process.h"

namespace vondrel::core {

bool ComputeSiteReport(HeadlessData& h, int site, int report, logs::TReports& r, const logs::ReportOptions& options,
                       util::Ui& ui) {
  if (!logs::IsLogReport(report) || site < 0 || site >= static_cast<int>(h.data.sites.size())) return false;
  store::TAccounts& s = h.data.sites[static_cast<size_t>(site)];
  logs::CountryTable countries;
  logs::LoadCountryDat(h.dataFolder() + "country.dat", h.data.settings[store::kSetFullCountryName].on != 0,
                       countries);
  logs::LogOptions folders;
  folders.logFolder = h.LogFolder();
  logs::LogDatabase db;
  std::atomic<bool> cancel{false};
  logs::ReadLogBases(s, logs::SiteFolder(s, folders), db, cancel, ui);
  logs::LogReportInput in;
  in.db = &db;
  in.countries = &countries;
  in.domain = s.domain;
  in.correctionHours = logs::CorrectionHours(h.data, site);
  logs::ComputeLogReport(report, r, in, options, ui);
  logs::FreeLogData(db);
  return true;
}

}  // namespace vondrel::core
