/*
 * Computes one site's log report without a window. It checks the report number and the site index,
 * loads the country table, reads the site's log bases from its folder under the log folder, hands
 * the database, countries, domain and time correction to ComputeLogReport, and frees the log data
 * before returning.
 */
#include "core/site_report.h"

#include <atomic>

#include "logs/classify/country_file.h"
#include "logs/db/log_process.h"

namespace vondrel::core {

bool ComputeSiteReport(HeadlessData& h, int site, int report, logs::TReports& r, const logs::ReportOptions& options,
                       util::Ui& ui, std::vector<std::string>* damaged) {
  // Nothing is loaded for a report that is not a log report or for a site index outside the table.
  if (!logs::IsLogReport(report) || site < 0 || site >= static_cast<int>(h.data.sites.size())) return false;
  store::TAccounts& s = h.data.sites[static_cast<size_t>(site)];
  logs::CountryTable countries;
  // The second argument is true only for the countries report, the one report that needs the
  // table.
  h.LoadCountries(countries, report == logs::kReportCountries);
  logs::LogOptions folders;
  folders.logFolder = h.LogFolder();
  logs::LogDatabase db;
  // Nothing sets this flag, so the read always runs to the end.
  std::atomic<bool> cancel{false};
  const std::string folder = logs::SiteFolder(s, folders);
  const logs::ReadResult read = logs::ReadLogBases(s, folder, db, cancel, ui);
  if (damaged)
    for (const std::string& name : read.damaged) damaged->push_back(folder + name);
  logs::LogReportInput in;
  in.db = &db;
  in.countries = &countries;
  in.domain = s.domain;
  in.correctionHours = logs::CorrectionHours(h.data, site);
  logs::ComputeLogReport(report, r, in, options, ui);
  // The log database is freed once the report is in r; only r outlives the call.
  logs::FreeLogData(db);
  return true;
}

}  // namespace vondrel::core
