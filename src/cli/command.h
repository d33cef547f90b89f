// What every command of vondrel-cli shares: its arguments, the exit codes,
// usage errors and opening the data folder.
#pragma once
#include <string>
#include <vector>

#include "core/headless.h"
#include "util/ui.h"

namespace vondrel::cli {

enum Exit : int { kDone = 0, kFailed = 1, kBadUsage = 2 };

struct Command {
  std::string dataFolder;         // from --data, "" when not given
  std::vector<std::string> args;  // after the command's name
};

// True when args ask for the command's help (--help, -h anywhere).
bool WantsHelp(const Command& c);
// Prints "vondrel-cli: <problem>" and the usage text to stderr; kBadUsage.
int UsageError(const std::string& problem, const char* usage);
// Prints "vondrel-cli: <text>" (text in cp1251) to stderr; kFailed.
int Fail(const std::string& text);
// Opens the data folder for the command; false after printing the error.
bool OpenData(core::HeadlessData& h, const Command& c, bool write, bool create = false);
// Saves the Data file; false after printing "cannot save the Data file in
// <folder>: <reason>".
bool SaveData(core::HeadlessData& h);
// A password from the first line of `file`, else of standard input (without
// echo on a terminal); false when the file cannot be read.
bool ReadPassword(const std::string& file, std::string& password);
// A CSV field: the UTF-8 text as it is, or quoted (inner quotes doubled)
// when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& utf8);
// A number as CSV gives it: "%g", no grouping ("1500.5").
std::string Plain(double v);
// Site index by the name given on the command line (UTF-8); -1 after printing
// the error (no such site, or the Data file is damaged).
int SiteArgument(const core::HeadlessData& h, const std::string& utf8Name);
// OpenData, then SiteArgument: the index of the site named on the command
// line in the opened data folder; -1 after printing the error.
int OpenSite(core::HeadlessData& h, const Command& c, const std::string& utf8Name, bool write);

int SiteCommand(const Command& c, util::Ui& ui);
int LogCommand(const Command& c, util::Ui& ui);
int ProcessCommand(const Command& c, util::Ui& ui);
int MonthsCommand(const Command& c, util::Ui& ui);
int DemoCommand(const Command& c, util::Ui& ui);
int ReportCommand(const Command& c, util::Ui& ui);
int BuildCountryCommand(const Command& c);
int HostingCommand(const Command& c);
int SiteSetCommand(const Command& c, util::Ui& ui, const char* usage);
int DownloadCommand(const Command& c, util::Ui& ui);
int GenerateLogCommand(const Command& c);
int MailCommand(const Command& c, util::Ui& ui);
int MailSendCommand(const Command& c, util::Ui& ui);  // mail send (mail_send_command.cpp)
int GoodsCommand(const Command& c, util::Ui& ui);
int ClientCommand(const Command& c, util::Ui& ui);
int OrderCommand(const Command& c, util::Ui& ui);
// order import FILE... (order_import_command.cpp); args[0] is "import".
int OrderImportCommand(const Command& c, util::Ui& ui);
int OrderTrackCommand(const Command& c, util::Ui& ui);  // order track
int PriceCommand(const Command& c, util::Ui& ui);
int SalesReportCommand(const Command& c, util::Ui& ui);

}  // namespace vondrel::cli
