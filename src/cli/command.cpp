#include "cli/command.h"

#include <cstdio>

#include "logs/sites/site_ops.h"
#include "util/cp1251.h"
#include "util/status.h"

namespace vondrel::cli {

bool WantsHelp(const Command& c) {
  for (const std::string& a : c.args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

int UsageError(const std::string& problem, const char* usage) {
  std::fprintf(stderr, "vondrel-cli: %s\n\n%s", problem.c_str(), usage);
  return kBadUsage;
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "vondrel-cli: %s\n", util::Cp1251ToUtf8(text).c_str());
  return kFailed;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

bool OpenData(core::HeadlessData& h, const Command& c, bool write, bool create) {
  core::HeadlessOptions o;
  o.dataFolder = c.dataFolder;
  o.write = write;
  o.create = create;
  const std::string error = h.Open(o);
  if (error.empty()) return true;
  Fail(error);
  return false;
}

bool SaveData(core::HeadlessData& h) {
  const util::Status saved = h.Save();
  if (!saved) Fail(util::WithReasonInLine("cannot save the Data file in " + h.dataFolder(), saved));
  return saved.ok();
}

int SiteArgument(const core::HeadlessData& h, const std::string& utf8Name) {
  // A damaged Data file lost its later sections: no answer from it can be trusted.
  if (h.dataFileDamaged()) {
    Fail("the Data file in \"" + h.dataFolder() + "\" is damaged");
    return -1;
  }
  const int index = logs::FindSite(h.data, util::Utf8ToCp1251(utf8Name));
  if (index < 0) Fail("no site \"" + util::Utf8ToCp1251(utf8Name) + "\" in " + h.dataFolder());
  return index;
}

int OpenSite(core::HeadlessData& h, const Command& c, const std::string& utf8Name, bool write) {
  if (!OpenData(h, c, write)) return -1;
  return SiteArgument(h, utf8Name);
}

}  // namespace vondrel::cli
