/*
 * Opens a data folder for the command-line tool and runs per-site work on it. Open must come
 * first: it resolves and, on request, creates the folder, takes the single-copy lock when writing,
 * loads the Data file through WholeFileStore, makes stored paths absolute and fetches passwords.
 * Save, LogFolder, LoadCountries, ProcessSite and ListMonths then work on the loaded data and the
 * store. Failures come back as one line of text from Open and as util::Status from Save.
 */
#include "core/headless.h"

#include <cstdio>
#include <filesystem>

#include "core/file_ops.h"
#include "core/folders_stored.h"
#include "core/registry.h"
#include "logs/classify/country_file.h"
#include "logs/reports/interval.h"
#include "logs/sites/site_ops.h"
#include "logs/db/log_data.h"
#include "store/kinds.h"
#include "util/cp1251.h"
#include "util/files.h"
#include "util/lang.h"
#include "util/status.h"

namespace vondrel::core {
namespace {

// Owner-only permissions for the data folder and the log folder made here.
constexpr unsigned kFolderMode = 0700;

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

// A given relative "d" with current folder "/w" gives "/w/d/"; if it cannot be made absolute, the
// given text is kept with a "/" added.
std::string ResolveDataFolder(const std::string& given, const ProgramEnvironment& env) {
  std::string folder = given;
  if (folder.empty()) folder = ReadRegistry("DataDir");
  if (folder.empty()) return DefaultFolder(dataFolder, env);
  std::error_code ec;
  std::string absolute = std::filesystem::absolute(folder, ec).lexically_normal().string();
  return WithTrailingSlash(ec ? folder : absolute);
}

std::string HeadlessData::Open(const HeadlessOptions& options) {
  env_ = options.env;
  write_ = options.write;
  util::interfaceLanguage = 1;
  dataFolder_ = ResolveDataFolder(options.dataFolder, env_);
  // A missing folder is an error unless create is set.
  if (!IsFolder(dataFolder_)) {
    if (!options.create) return "no data folder " + Quoted(dataFolder_);
    if (util::Status made = MakeFolders(dataFolder_, kFolderMode); !made)
      return util::WithReasonInLine("cannot create the data folder " + Quoted(dataFolder_), made);
  }
  // Read-only opens never take the lock, so they can run beside the program.
  if (write_ && !lock_.Acquire(options.lockPath.empty() ? SingleCopyLockPath() : options.lockPath))
    return "Vondrel is running; close it before changing its data";

  store::WholeTables tables;
  tables.data = &data;
  store::DataLoadHooks hooks;
  hooks.updateInterval = logs::UpdateBigTime;
  store_ = std::make_unique<store::WholeFileStore>(dataFolder_, ui_, tables, hooks);
  store_->SetWait([](int) {});
  const bool loaded = store_->LoadFileData2(store::kKindData);
  // Existence is checked after loading so that a failed load with no file is a fresh start with
  // empty data, not an error.
  dataFileExisted_ = PathExists(store_->DatPath(store::kKindData)) ||
                     PathExists(store_->ResPath(store::kKindData));
  if (!loaded && dataFileExisted_)
    return util::WithReasonInLine("the Data file in " + Quoted(dataFolder_) + " cannot be read",
                                  store_->error(store::kKindData));
  // Must come before any use of the paths; Save's StoredPathsScope expects the absolute form.
  ResolveStoredPaths(data, dataFolder_);
  // A damaged file loads up to the damage; saving that would drop the rest.
  dataFileDamaged_ = loaded && store_->damaged(store::kKindData);
  if (write_ && dataFileDamaged_) {
    // Dropping the store makes every later Save fail with "not open for writing".
    store_.reset();
    return "the Data file in " + Quoted(dataFolder_) + " is damaged; it is left as it is";
  }
  util::sizeUnit = data.settings[store::kSetSizeUnit].value;
  // Any unit other than 1, 1024 or 1048576 falls back to 1; a stored 1000 becomes 1.
  if (util::sizeUnit != 1 && util::sizeUnit != 1024 && util::sizeUnit != 1048576) util::sizeUnit = 1;
  FetchPasswords();
  return "";
}

util::Status HeadlessData::Save() {
  if (!write_ || !store_) return util::Status::Fail("the data folder is not open for writing");
  // Both scopes are destroyed in reverse order when Save returns, so paths and passwords are back
  // in memory form even after a failed write.
  StoredPathsScope stored(data, dataFolder_);
  PasswordsScope passwords(passwords_, data, dataFolder_);
  if (util::Status saved = store_->SaveFileData2(store::kKindData); !saved) return saved;
  dataFileExisted_ = true;
  // Static, so the note about passwords in the Data file is printed once per process, not once per
  // HeadlessData.
  static bool toldDataFile = false;
  if (passwords.place() == PasswordPlace::DataFile && !toldDataFile) {
    toldDataFile = true;
    std::fprintf(stderr, "vondrel-cli: %s\n",
                 PasswordsInDataFileNote(store_->DatPath(store::kKindData)).c_str());
  }
  return {};
}

void HeadlessData::FetchPasswords() {
  for (const std::string& name : passwords_.Fetch(data, dataFolder_))
    std::fprintf(stderr, "vondrel-cli: the password of hosting \"%s\" is not in the keyring; enter it again\n",
                 util::Cp1251ToUtf8(name).c_str());
}

std::string HeadlessData::LogFolder() const {
  const std::string& stored = data.folders[logFolder];
  // An empty stored log folder gives the default for this data folder: inside it unless it is the
  // default data folder.
  return stored.empty() ? DefaultFolder(logFolder, env_, dataFolder_) : WithTrailingSlash(stored);
}

bool HeadlessData::LoadCountries(logs::CountryTable& table, bool tell) {
  const bool fullNames = data.settings[store::kSetFullCountryName].on != 0;
  std::string path = dataFolder_ + "country.dat";
  // A country.dat in the data folder is preferred over the one shipped with the program.
  if (!PathExists(path)) {
    const std::string bundled = ProgramFileFolder(env_, "country.dat");
    path = bundled.empty() ? std::string() : bundled + "country.dat";
  }
  // Any result other than Missing counts as loaded.
  if (!path.empty() && logs::LoadCountryDat(path, fullNames, table) != logs::CountryFile::Missing) return true;
  if (tell && !toldNoCountries_) {
    toldNoCountries_ = true;
    ui_.MessageBoxOK(util::chooseText(RU("Нет таблицы стран (country.dat): страны показаны как неизвестные"),
                                      "No country table (country.dat): countries show as unknown"));
  }
  return false;
}

SiteRun ProcessSite(HeadlessData& h, int index, std::atomic<bool>& cancel, util::Ui& ui) {
  SiteRun run;
  store::TAccounts& site = h.data.sites[static_cast<size_t>(index)];
  logs::CountryTable countries;
  h.LoadCountries(countries, true);
  // The result of MakeFolders is not checked here; a folder that cannot be made shows up as
  // ProcessLogs' folderError.
  MakeFolders(h.LogFolder(), kFolderMode);  // owner-only; the run makes the site folder inside
  const logs::LogOptions options = logs::LogOptionsFromSettings(h.data, h.LogFolder(), &countries);
  // The program clears `seen` before a run; the run sets it for what it opened.
  for (store::TLogFile2& e : site.logFiles) e.seen = 0;
  run.process = logs::ProcessLogs(site, options, cancel, ui);
  // An early return leaves months, visitors and traffic at zero, and skips the re-read.
  if (run.process.folderError || run.process.cancelled) return run;

  logs::LogDatabase db;
  // The re-read brings the site's month catalogue up to date after processing, as the program
  // does.
  logs::ReadLogBases(site, logs::SiteFolder(site, options), db, cancel, ui);
  run.months = static_cast<int32_t>(db.logData.size());
  for (const logs::TMonthSummary& m : db.months) {
    run.visitors += m.visitors;
    run.traffic += m.traffic;
  }
  // The month data is freed before returning; only the sums in run survive.
  logs::FreeLogData(db);
  return run;
}

std::string DamagedMonthLine(const std::string& path) {
  return util::chooseText(RU("повреждённая лог база (оставлена как есть): "),
                          "damaged month file (left as it is): ") + path;
}

std::vector<MonthLine> ListMonths(HeadlessData& h, int index, util::Ui& ui, std::vector<std::string>* damaged) {
  store::TAccounts& site = h.data.sites[static_cast<size_t>(index)];
  logs::LogOptions options;
  options.logFolder = h.LogFolder();
  logs::LogDatabase db;
  std::atomic<bool> cancel{false};
  const std::string folder = logs::SiteFolder(site, options);
  const logs::ReadResult read = logs::ReadLogBases(site, folder, db, cancel, ui);
  if (damaged)
    for (const std::string& name : read.damaged) damaged->push_back(folder + name);
  std::vector<MonthLine> lines;
  for (size_t i = 0; i < db.logData.size(); ++i) {
    const logs::TLogData& d = db.logData[i];
    MonthLine l;
    l.path = d.path;
    l.month = d.month;
    l.visitors = d.visitors;
    l.rows = d.rows;
    // months may be shorter than logData; the lines beyond it keep counted and traffic at 0.
    if (i < db.months.size()) {
      l.counted = db.months[i].visitors;
      l.traffic = db.months[i].traffic;
    }
    lines.push_back(std::move(l));
  }
  logs::FreeLogData(db);
  return lines;
}

}  // namespace vondrel::core
