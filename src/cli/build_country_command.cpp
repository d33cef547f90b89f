// vondrel-cli build-country FOLDER OUTPUT
#include <cstdio>

#include "cli/command.h"
#include "logs/classify/country_build.h"

namespace vondrel::cli {
namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli build-country FOLDER OUTPUT\n"
    "\n"
    "  Builds the country database OUTPUT (country.dat) from the files\n"
    "  country-name.txt and ip-to-country.csv in FOLDER; when FOLDER also\n"
    "  holds ip6-to-country.csv, builds country6.dat (the IPv6 ranges)\n"
    "  beside OUTPUT.\n";

}  // namespace

// Returns kDone after help or a finished build, kBadUsage unless exactly a folder and an output
// path are given, and kFailed when the build reports an error.
int BuildCountryCommand(const Command& c) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (c.args.size() != 2) return UsageError("build-country needs a folder and an output path", kUsage);
  logs::CountryBuild b = logs::BuildCountryDat(c.args[0], c.args[1]);
  if (!b.error.empty()) {
    std::fprintf(stderr, "vondrel-cli: build-country: %s\n", b.error.c_str());
    return kFailed;
  }
  // Counts go to stdout; the IPv6 line appears only when the build reports that country6.dat was
  // made.
  std::printf("%s: %zu countries, %zu ranges\n", c.args[1].c_str(), b.countries, b.ranges);
  if (b.built6) std::printf("country6.dat: %zu IPv6 ranges\n", b.ranges6);
  return kDone;
}

}  // namespace vondrel::cli
