// The demo data folder for newcomers: a few mails for the full edition's
// mail view, and the site "demo.example" with the
// generated access logs of the last few months (up to today) in the log folder, catalogued and
// processed. The logs click between the site's own pages (referers on
// "demo.example"), and carry search phrases of several engines, robots,
// clients of several countries and regulars who return.
// Interface (main) thread only.
#pragma once
#include <atomic>
#include <string>

#include "core/headless.h"
#include "util/ui.h"

namespace vondrel::core {

constexpr char kDemoSite[] = "demo.example";
constexpr int kDemoMonths = 3;

// Fills a data folder that has no Data file yet (h opened with write and
// create): the logs are written into its log folder (HeadlessData::LogFolder;
// the same bytes on the same day), the country table the program brings
// along is installed when present, the
// site is added, its logs catalogued and processed, and Data.dat saved.
// Returns "" or the error text.
std::string MakeDemo(HeadlessData& h, std::atomic<bool>& cancel, util::Ui& ui, SiteRun* run = nullptr);

}  // namespace vondrel::core
