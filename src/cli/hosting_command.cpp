// vondrel-cli hosting add NAME --host H --user U --dir D --files PREFIX ...
#include <cstdio>

#include "cli/command.h"
#include "logs/sites/hosting_ops.h"
#include "net/transfer.h"
#include "util/cp1251.h"

namespace vondrel::cli {
namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] hosting add NAME --host HOST --user USER --dir DIR\n"
    "                   --files PREFIX [--url URL] [--ftp] [--via-url] [--password-file FILE]\n"
    "\n"
    "  Adds the hosting profile NAME, as \"New\" on the Hosting tab of the settings.\n"
    "  --host    the FTP server, \"name\" or \"name:port\" (also %host% in the texts)\n"
    "  --user    the login for FTP and for the link\n"
    "  --dir     the FTP folder of the logs\n"
    "  --files   the beginning of the log file names (empty: every file)\n"
    "  --url     the control-panel link (default: the program's link template)\n"
    "  --ftp     download the logs by FTP; --via-url: download the log by the link.\n"
    "            With neither, FTP is used.\n"
    "  The password is read from the first line of FILE, else of standard input\n"
    "  (without echo on a terminal); never from the command line.\n";

// Fills a new profile from the options, reads the password, adds the profile to the data folder
// and saves. The password is wiped once the data work ends, whether it succeeded or not.
int Add(const Command& c) {
  // NAME must be present and must not look like an option, so "hosting add --host x" is refused
  // instead of naming a profile "--host".
  if (c.args.size() < 2 || c.args[1].empty() || c.args[1][0] == '-')
    return UsageError("hosting add needs a NAME", kUsage);
  store::TDownloads p = logs::NewHostingProfile(util::Utf8ToCp1251(c.args[1]));
  std::string passwordFile;
  bool ftp = false, viaUrl = false;
  // Each flag points at the field it fills. Every required flag must be given, and a repeated flag
  // keeps its last value.
  struct Option {
    const char* flag;
    std::string* value;
    bool required;
    bool given;
  } options[] = {{"--host", &p.host, true, false},          {"--user", &p.user, true, false},
                 {"--dir", &p.directory, true, false},      {"--files", &p.files, true, false},
                 {"--url", &p.url, false, false},           {"--password-file", &passwordFile, false, false}};
  for (size_t i = 2; i < c.args.size(); ++i) {
    const std::string& a = c.args[i];
    if (a == "--ftp" || a == "--via-url") {
      (a == "--ftp" ? ftp : viaUrl) = true;
      continue;
    }
    // Any password option is refused outright, even with a valid value, so the password cannot
    // come from the command line.
    if (a == "--password" || a.rfind("--password=", 0) == 0)
      return UsageError("the password is read from standard input or --password-file, never from the command line",
                        kUsage);
    Option* o = nullptr;
    for (Option& candidate : options)
      if (a == candidate.flag) o = &candidate;
    if (!o) return UsageError("unknown option \"" + a + "\"", kUsage);
    if (i + 1 >= c.args.size()) return UsageError(a + " needs a value", kUsage);
    // Texts of the profile are cp1251; the login and the file name go as typed.
    const bool text = o->value == &p.directory || o->value == &p.files || o->value == &p.url;
    *o->value = text ? util::Utf8ToCp1251(c.args[++i]) : c.args[++i];
    o->given = true;
  }
  for (const Option& o : options)
    if (o.required && !o.given) return UsageError("hosting add needs --host, --user, --dir and --files", kUsage);
  // With neither switch, FTP is used: no switch gives viaFtp 1 and viaUrl 0; --via-url alone gives
  // 0 and 1; both switches give 1 and 1.
  p.viaFtp = ftp || !viaUrl;
  p.viaUrl = viaUrl;
  // An empty file name reads the password from standard input.
  if (!ReadPassword(passwordFile, p.password)) return Fail("cannot read the password file " + passwordFile);

  util::NullUi quiet;
  core::HeadlessData h(quiet);
  int added = -1;
  if (OpenData(h, c, true, true)) {
    // A negative result means a profile of that name exists already. added also stays -1 when the
    // data folder does not open, and becomes -1 when the save fails, so all three cases end in
    // kFailed below.
    added = logs::AddHosting(h.data, p);
    if (added < 0) Fail("a hosting profile \"" + p.name + "\" exists already");
    else if (!SaveData(h)) added = -1;
  }
  net::Wipe(p.password);
  if (added < 0) return kFailed;
  // The name is echoed as typed, not in its cp1251 form.
  std::printf("%s added\n", c.args[1].c_str());
  return kDone;
}

}  // namespace

// Only add is known; anything else is a usage error.
int HostingCommand(const Command& c) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (c.args.empty()) return UsageError("hosting needs add", kUsage);
  if (c.args[0] == "add") return Add(c);
  return UsageError("unknown hosting command \"" + c.args[0] + "\"", kUsage);
}

}  // namespace vondrel::cli
