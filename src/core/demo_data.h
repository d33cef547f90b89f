// The demo data folder for newcomers: the site "demo.example" with the
// generated access logs of the last few months (up to today) in the log folder, catalogued and
// processed. Interface (main) thread only.
#pragma once
#include <atomic>
#include <string>

#include "core/headless.h"
#include "util/ui.h"

namespace vondrel::core {

constexpr char kDemoSite[] = "demo.example";
constexpr int kDemoMonths = 3;

// Fills a data folder that has no Data file yet (h opened with write and
// create): without a stored log folder, "Log/" inside the data folder
// becomes it; the logs are written there (the same bytes on the same day), the
// country table is installed from the program's folder when present, the
// site is added, its logs catalogued and processed, and Data.dat saved.
// Returns "" or the error text.
std::string MakeDemo(HeadlessData& h, std::atomic<bool>& cancel, util::Ui& ui, SiteRun* run = nullptr);

}  // namespace vondrel::core
