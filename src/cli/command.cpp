/*
 * Shared helpers of the command-line commands: error printers that return exit codes, opening and
 * saving the headless data folder, CSV and number formatting, site lookup by name and password
 * reading. Text from the data folder is cp1251 and is converted to UTF-8 as it is printed. Names
 * given on the command line arrive as UTF-8 and are converted to cp1251 before lookup.
 */
#include "cli/command.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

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

// Any error text from h.Open means failure; it is printed, and the caller returns kFailed itself.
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

std::string CsvField(const std::string& utf8) {
  // For example, a,b is wrapped in quotes, and a text holding "hi" has each inner quote doubled
  // inside the wrapping quotes.
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string Plain(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

int SiteArgument(const core::HeadlessData& h, const std::string& utf8Name) {
  // A damaged Data file lost its later sections: no answer from it can be trusted.
  if (h.dataFileDamaged()) {
    Fail("the Data file in \"" + h.dataFolder() + "\" is damaged");
    return -1;
  }
  // The name is converted to cp1251 before FindSite looks it up in the Data file.
  const int index = logs::FindSite(h.data, util::Utf8ToCp1251(utf8Name));
  if (index < 0) Fail("no site \"" + util::Utf8ToCp1251(utf8Name) + "\" in " + h.dataFolder());
  return index;
}

int OpenSite(core::HeadlessData& h, const Command& c, const std::string& utf8Name, bool write) {
  if (!OpenData(h, c, write)) return -1;
  return SiteArgument(h, utf8Name);
}

bool ReadPassword(const std::string& file, std::string& password) {
  if (!file.empty()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::getline(in, password);
  } else {
    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios saved{};
    // Echo is turned off only on a terminal whose settings could be read; the prompt goes to
    // stderr and leaves stdout for output.
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios quiet = saved;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
      std::fputs("Password: ", stderr);
    }
    // Reads up to the first newline or the end of input; the newline is not kept.
    for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';) password += static_cast<char>(c);
    if (terminal) {
      tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
      std::fputs("\n", stderr);
    }
  }
  // A trailing carriage return from a CRLF line is dropped, whether the line came from the file or
  // from stdin.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return true;
}

}  // namespace vondrel::cli
