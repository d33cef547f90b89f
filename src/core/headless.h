// The data folder opened without a window (the command-line tool): the Data
// file loaded through the whole-file store, the log folder and the country
// table, and the processing and re-reading runs over one site. Writing
// commands hold the single-copy lock, so they never race the program on the
// same files. Interface (main) thread only.
#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/passwords.h"
#include "core/single_copy.h"
#include "logs/classify/country.h"
#include "logs/db/log_process.h"
#include "store/data_file.h"
#include "store/whole_file.h"
#include "util/status.h"
#include "util/ui.h"

namespace vondrel::core {

struct HeadlessOptions {
  std::string dataFolder;  // "" : the registry's "DataDir", else the default data folder
  bool write = false;      // take the single-copy lock (the command saves)
  bool create = false;     // make the data folder when it is missing
  std::string lockPath;    // "" : SingleCopyLockPath()
  ProgramEnvironment env = ProgramEnvironment::FromSystem();
};

class HeadlessData {
 public:
  explicit HeadlessData(util::Ui& ui) : ui_(ui) {}
  HeadlessData(const HeadlessData&) = delete;
  HeadlessData& operator=(const HeadlessData&) = delete;

  // Finds the data folder, takes the lock when writing and loads Data.dat
  // (none yet is a fresh start). Returns "" or the error text (cp1251, one
  // line, ending in the reason where the system gave one): the folder is
  // missing or cannot be created, the program holds the lock, the Data file
  // is there but unreadable, or (when writing) damaged so that saving would
  // drop what follows the damage.
  std::string Open(const HeadlessOptions& options);
  // Writes Data.dat; fails with the reason (the path and the errno text;
  // a retry question went to the ui). Needs Open with write.
  // Passwords go to the keyring where one runs; where none does, the first
  // such save of the process says on stderr that the Data file keeps them.
  util::Status Save();

  // The data folder and the log folder (the stored one, else the data
  // folder's default: DefaultFolder), with trailing "/".
  const std::string& dataFolder() const { return dataFolder_; }
  std::string LogFolder() const;
  // Loads the country table: the data folder's "country.dat", else the one
  // the program brings along (ProgramFileFolder). False when there is none;
  // with `tell`, the first such call of this object says so through the Ui.
  bool LoadCountries(logs::CountryTable& table, bool tell);
  bool dataFileExisted() const { return dataFileExisted_; }
  // The Data file decoded only partly (or is empty): its site list cannot be
  // trusted. Opening for writing refuses such a file; readers check this.
  bool dataFileDamaged() const { return dataFileDamaged_; }
  const ProgramEnvironment& environment() const { return env_; }

  store::ProgramData data;

 private:
  // After loading: passwords back from the keyring; missing ones named on stderr.
  void FetchPasswords();

  util::Ui& ui_;
  ProgramEnvironment env_;
  std::string dataFolder_;
  bool write_ = false;
  bool dataFileExisted_ = false;
  bool toldNoCountries_ = false;
  bool dataFileDamaged_ = false;
  SingleCopyLock lock_;
  PasswordKeeper passwords_;
  std::unique_ptr<store::WholeFileStore> store_;
};

// The data folder a command works on: `given` (made absolute, trailing "/"),
// else the registry's "DataDir", else the default data folder.
std::string ResolveDataFolder(const std::string& given, const ProgramEnvironment& env);

struct SiteRun {
  logs::ProcessResult process;
  int32_t months = 0;        // month files kept by the re-read
  int64_t visitors = 0;      // counted visitors of those months
  int64_t traffic = 0;       // bytes of those months
};

// "Process log files" for site `index` with its settings and the country
// table (the log folder is made 0700 when missing), followed by the re-read that brings the month
// catalogue up to date (as the program does after processing). The caller
// saves the Data file afterwards.
SiteRun ProcessSite(HeadlessData& h, int index, std::atomic<bool>& cancel, util::Ui& ui);

struct MonthLine {
  std::string path;
  double month = 0;
  int32_t visitors = 0;  // visitor records
  int32_t rows = 0;
  int64_t counted = 0;   // counted visitors of the summary
  int64_t traffic = 0;
};

// The site's month files as the re-read finds them (read interval applied),
// oldest first. The site's month catalogue is updated in memory. With
// `damaged`, the paths of the month files that fail the check.
std::vector<MonthLine> ListMonths(HeadlessData& h, int index, util::Ui& ui,
                                  std::vector<std::string>* damaged = nullptr);

// The text that names a damaged month file for the command line (cp1251).
std::string DamagedMonthLine(const std::string& path);

}  // namespace vondrel::core
