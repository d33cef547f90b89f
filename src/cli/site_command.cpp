// vondrel-cli site add NAME | site list
#include <cstdio>

#include "cli/command.h"
#include "logs/sites/site_edit.h"
#include "logs/sites/site_ops.h"
#include "util/cp1251.h"

namespace vondrel::cli {
namespace {

// Shown for help, passed with each usage error, and handed to SiteSetCommand so errors from set
// carry the same text.
constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] site add NAME\n"
    "       vondrel-cli [--data DIR] site list\n"
    "       vondrel-cli [--data DIR] site set SITE --hosting NAME\n"
    "\n"
    "  add   adds the site NAME (usually its domain) at the end of the site list.\n"
    "  list  shows the sites in display order: name, log files, month files.\n"
    "  set   makes SITE download its logs with the hosting profile NAME.\n";

int Add(const Command& c, util::Ui& ui) {
  // args[0] is the word add, so exactly two arguments means one NAME: site add example.org gives
  // {add, example.org}.
  if (c.args.size() != 2) return UsageError("site add needs one NAME", kUsage);
  core::HeadlessData h(ui);
  if (!OpenData(h, c, true, true)) return kFailed;
  // Names are checked and stored in cp1251; List converts them back to UTF-8 for printing.
  const std::string name = util::Utf8ToCp1251(c.args[1]);
  const logs::SiteNameCheck check = logs::CheckSiteName(h.data, name);
  // An empty name is a usage error shown with the usage text; any other failed check names the
  // site and the reason.
  if (check == logs::SiteNameCheck::Empty) return UsageError("the site name is empty", kUsage);
  if (check != logs::SiteNameCheck::Ok) return Fail(name + ": " + logs::SiteNameMessage(check));
  logs::AddSite(h.data, name);
  if (!SaveData(h)) return kFailed;
  std::printf("%s added\n", util::Cp1251ToUtf8(logs::TrimSiteName(name)).c_str());
  return kDone;
}

int List(const Command& c, util::Ui& ui) {
  if (c.args.size() != 1) return UsageError("site list takes no arguments", kUsage);
  core::HeadlessData h(ui);
  if (!OpenData(h, c, false)) return kFailed;
  // SitesInOrder yields indices into data.sites in display order, which need not be the vector's
  // own order.
  for (int32_t i : logs::SitesInOrder(h.data)) {
    const store::TAccounts& s = h.data.sites[static_cast<size_t>(i)];
    std::printf("%s\t%zu log files\t%zu month files\n", util::Cp1251ToUtf8(s.name).c_str(), s.logFiles.size(),
                s.logBases.size());
  }
  return kDone;
}

}  // namespace

int SiteCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (c.args.empty()) return UsageError("site needs add or list", kUsage);
  if (c.args[0] == "add") return Add(c, ui);
  if (c.args[0] == "list") return List(c, ui);
  // set is handled by SiteSetCommand, but with this file's usage text.
  if (c.args[0] == "set") return SiteSetCommand(c, ui, kUsage);
  return UsageError("unknown site command \"" + c.args[0] + "\"", kUsage);
}

}  // namespace vondrel::cli
