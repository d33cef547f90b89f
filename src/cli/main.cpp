// vondrel-cli: headless commands over the program's files.
// Exit codes: 0 done, 1 the command failed, 2 bad usage.
#include <cstdio>
#include <cstring>
#include <string>

#include "logs/country_build.h"

namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli <command> [arguments]\n"
    "\n"
    "Commands:\n"
    "  build-country <folder> <output>\n"
    "      Builds the country database <output> (country.dat) from the files\n"
    "      country-name.txt and ip-to-country.csv in <folder>.\n"
    "  help\n"
    "      Shows this text.\n";

int Usage(const char* problem) {
  std::fprintf(stderr, "vondrel-cli: %s\n\n%s", problem, kUsage);
  return 2;
}

int BuildCountry(int argc, char** argv) {
  if (argc != 4) return Usage("build-country needs a folder and an output path");
  vondrel::logs::CountryBuild b = vondrel::logs::BuildCountryDat(argv[2], argv[3]);
  if (!b.error.empty()) {
    std::fprintf(stderr, "vondrel-cli: build-country: %s\n", b.error.c_str());
    return 1;
  }
  std::printf("%s: %zu countries, %zu ranges\n", argv[3], b.countries, b.ranges);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command given");
  std::string command = argv[1];
  if (command == "help" || command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "build-country") return BuildCountry(argc, argv);
  return Usage(("unknown command \"" + command + "\"").c_str());
}
