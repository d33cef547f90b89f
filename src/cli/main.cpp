// vondrel-cli: headless commands over the program's data folder.
// Exit codes: 0 done, 1 the command failed, 2 bad usage.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli_ui.h"
#include "cli/command.h"

namespace {

using namespace vondrel::cli;

// The full help text: printed to stdout by "help", "--help" and "-h", and after the problem line
// on stderr by Usage. Each command it lists has a matching branch in main's dispatch, so a new
// command needs both a line here and a branch there.
constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] <command> [arguments]\n"
    "\n"
    "DIR is the data folder; without --data the program's own (the DataDir\n"
    "setting, else $XDG_DATA_HOME/Vondrel/Data/, by default in ~/.local/share).\n"
    "A data folder given with --data keeps its logs in DIR/Log/ unless its\n"
    "settings name a log folder. Commands that change data refuse to run while\n"
    "Vondrel itself runs.\n"
    "\n"
    "Commands:\n"
    "  site add NAME         adds a site\n"
    "  site list             lists the sites\n"
    "  site set SITE --hosting NAME\n"
    "                        attaches a hosting profile to a site\n"
    "  hosting add NAME ...  adds a hosting profile (FTP server, login, folder)\n"
    "  download SITE         downloads, unpacks and processes the site's logs\n"
    "  log add SITE FILE...  adds access logs to a site's log-file list\n"
    "  process SITE          processes the site's logs into month files\n"
    "  months SITE           lists the site's month files\n"
    "  report SITE KIND      prints a traffic report of the site\n"
    "  mail list             lists the mails (index, folder, date, from, subject)\n"
    "  mail show N           prints the headers and the body of mail N\n"
    "  mail attachments N [--save DIR]\n"
    "                        lists or saves the attachments of mail N\n"
    "  mail import FILE... [--sent]\n"
    "                        files message files (EML) as received or sent mail\n"
    "  goods add --name NAME --price P [--cost C] [--stock N]\n"
    "                        adds a goods item and prints its index\n"
    "  goods list [--csv]    lists the goods\n"
    "  client add --name NAME [--email ADDR] [--city C] [--phone P] [--company C] [--notes N]\n"
    "                        creates a client and prints its index\n"
    "  client list [--folder N] [--csv]\n"
    "                        lists the clients\n"
    "  client show N         prints the contact block, addresses and history of client N\n"
    "  order add --client N [--goods ITEM:QTY ...] [--discount D] [--delivery SERVICE:PRICE]\n"
    "                        creates a numbered order and prints its index and number\n"
    "  order list [--folder N] [--csv]\n"
    "                        lists the orders\n"
    "  order show N          prints order N\n"
    "  order track [ORDER]   checks the delivery of an order, or of every shipped one\n"
    "  sales-report KIND [--period month|year] [--from/--to YYYY-MM-DD | --last N | --all] [--csv]\n"
    "                        prints a sales report of the done orders or the money book\n"
    "  price generate [--out DIR]\n"
    "                        writes the price page with its order form\n"
    "  demo                  makes a demo data folder\n"
    "  build-country <folder> <output>\n"
    "                        builds country.dat from the public tables\n"
    "  generate-log FILE [LINES] [DAYS]\n"
    "                        writes a generated access log for benchmarks\n"
    "  help                  shows this text\n"
    "\n"
    "\"vondrel-cli <command> --help\" tells more about a command.\n";

// Writes "vondrel-cli: <problem>", a blank line, then the whole usage text to stderr, and returns
// kBadUsage so that main can return the exit code in one step.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "vondrel-cli: %s\n\n%s", problem.c_str(), kUsage);
  return kBadUsage;
}

}  // namespace

// Global options come before the command name. Each leading "--data DIR" or "--data=DIR" sets the
// data folder, and a later one overwrites an earlier one. The first word that is neither form ends
// the scan and is taken as the command.
int main(int argc, char** argv) {
  Command c;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--data") {
      // The next word is taken as the folder whatever it looks like, so "--data site list" uses
      // "site" as the folder and runs "list" as the command. Only a missing or empty word is
      // refused.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return Usage("--data needs a folder");
      c.dataFolder = argv[++i];
    } else if (a.rfind("--data=", 0) == 0) {
      // 7 is the length of "--data=", so "--data=/tmp/x" gives "/tmp/x". A bare "--data=" leaves
      // the folder empty and is refused on the next line.
      c.dataFolder = a.substr(7);
      if (c.dataFolder.empty()) return Usage("--data needs a folder");
    } else {
      break;
    }
  }
  // Reached when argv holds only global options, e.g. "vondrel-cli --data DIR".
  if (i >= argc) return Usage("no command given");
  const std::string command = argv[i];
  // The command name is left out of args, so each handler sees its own first word at args[0]. For
  // example, "order add --client 3" gives {"add", "--client", "3"}.
  c.args.assign(argv + i + 1, argv + argc);
  // Help is answered before any UI is built or data folder opened, so it works without a data
  // folder.
  if (command == "help" || command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  // Built only for the real commands. HostingCommand, BuildCountryCommand and GenerateLogCommand
  // are called without it.
  CliUi ui;
  if (command == "site") return SiteCommand(c, ui);
  if (command == "log") return LogCommand(c, ui);
  if (command == "process") return ProcessCommand(c, ui);
  if (command == "months") return MonthsCommand(c, ui);
  if (command == "demo") return DemoCommand(c, ui);
  if (command == "hosting") return HostingCommand(c);
  if (command == "download") return DownloadCommand(c, ui);
  if (command == "report") return ReportCommand(c, ui);
  if (command == "mail") return MailCommand(c, ui);
  if (command == "goods") return GoodsCommand(c, ui);
  if (command == "client") return ClientCommand(c, ui);
  if (command == "order") return OrderCommand(c, ui);
  if (command == "sales-report") return SalesReportCommand(c, ui);
  if (command == "price") return PriceCommand(c, ui);
  if (command == "build-country") return BuildCountryCommand(c);
  if (command == "generate-log") return GenerateLogCommand(c);
  return Usage("unknown command \"" + command + "\"");
}
