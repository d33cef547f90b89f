// vondrel-cli demo
#include <atomic>
#include <cstdio>

#include "cli/command.h"
#include "core/demo_data.h"
#include "util/format.h"

namespace vondrel::cli {
namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] demo\n"
    "\n"
    "  Makes a demo data folder in DIR (which must not hold a Data file yet):\n"
    "  the site demo.example with three months of generated access logs in\n"
    "  the log folder (DIR/Log/ unless one is set), processed and ready to view.\n";

}  // namespace

// Generates the demo into the data folder, then prints its month and visitor counts from the run
// that MakeDemo fills in; a non-empty error string means failure. Extra arguments are refused
// before any folder is opened.
int DemoCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (!c.args.empty()) return UsageError("demo takes no arguments", kUsage);
  core::HeadlessData h(ui);
  if (!OpenData(h, c, true, true)) return kFailed;
  // Nothing in this command ever sets this flag, so the demo cannot be cancelled from here.
  std::atomic<bool> cancel{false};
  core::SiteRun run;
  const std::string error = core::MakeDemo(h, cancel, ui, &run);
  if (!error.empty()) return Fail(error);
  std::printf("demo data in %s: site %s, %d months, %lld visitors\n", h.dataFolder().c_str(), core::kDemoSite,
              run.months, static_cast<long long>(run.visitors));
  return kDone;
}

}  // namespace vondrel::cli
