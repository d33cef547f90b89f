// vondrel-cli site set SITE --hosting NAME
#include <cstdio>

#include "cli/command.h"
#include "logs/sites/hosting_ops.h"
#include "util/cp1251.h"

namespace vondrel::cli {

int SiteSetCommand(const Command& c, util::Ui& ui, const char* usage) {
  // Expects exactly set, SITE, --hosting, NAME, with the option in third place; site set a.example
  // --hosting x has four arguments.
  if (c.args.size() != 4 || c.args[2] != "--hosting")
    return UsageError("site set needs SITE --hosting NAME", usage);
  core::HeadlessData h(ui);
  // OpenSite gives the site's index, or a negative value when it fails.
  const int site = OpenSite(h, c, c.args[1], true);
  if (site < 0) return kFailed;
  const std::string name = util::Utf8ToCp1251(c.args[3]);
  const int profile = logs::GetHost(h.data, name);
  if (profile < 0) return Fail("no hosting profile \"" + name + "\" in " + h.dataFolder());
  h.data.sites[static_cast<size_t>(site)].hostingIndex = profile;
  if (!SaveData(h)) return kFailed;
  // Prints the two arguments as typed, in UTF-8.
  std::printf("%s downloads from %s\n", c.args[1].c_str(), c.args[3].c_str());
  return kDone;
}

}  // namespace vondrel::cli
