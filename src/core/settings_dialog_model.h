// The settings dialog without its window: copies of every list it edits,
// the hosting-profile operations, the result hint of the template fields,
// and the taking over of the copies on "Ok". Cancel is dropping the model.
// Texts are cp1251, folder paths native bytes. Interface thread.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "store/data_file.h"
#include "views/colour_list.h"

namespace vondrel::core {

// The folders the "Path" tab edits, by folder index.
constexpr std::array<int, 5> kSettingsFolders = {dataFolder, logFolder, clientFoldersRoot, backupFolder,
                                                 tempFolder};

struct SettingsModel {
  // UpdateSettings: copies of the live tables.
  explicit SettingsModel(const store::ProgramData& live);

  std::vector<store::TDownloads> hostingProfiles;
  std::vector<store::TDownloads> mailAccounts;
  int32_t mainMailAccount = -1;
  std::vector<store::TCompanys> companies;
  std::array<store::TSetting, store::kSettingsCount> settings;
  std::array<std::string, store::kFolderCount> folders;
  std::array<int32_t, store::kColourCount> colours;
  std::vector<store::TSC> states;  // the first colour list
  // Profiles deleted in this session: their sites lose them even when a new
  // profile takes the slot.
  std::vector<int> deletedProfiles;

  // A new hosting profile named `name`: a copy of the template, or of
  // profile `basedOn` (>= 0) without its user and password. It takes the
  // first free slot. -1 when the name is empty or already used.
  int AddProfile(const std::string& name, int basedOn = -1);
  // False when the name is empty or another profile in use has it.
  bool RenameProfile(int index, const std::string& name);
  // The profile is marked not in use; its slot stays.
  void DeleteProfile(int index);
  // Indexes of the profiles in use, in table order.
  std::vector<int> ProfilesInUse() const;
  bool NameTaken(const std::string& name, int except) const;

  // --- Mail accounts (full edition), keyed by their address. ------------
  // A new account at the end: the template (everything empty, in use) or a
  // copy of account `basedOn` (>= 0), with `email` and no identity yet.
  // -1 when the address is empty or already used.
  int AddAccount(const std::string& email, int basedOn = -1);
  // False when the address is empty or another account has it.
  bool RenameAccount(int index, const std::string& email);
  // The account is removed; the main address follows its account (-1 when
  // it was this one).
  void DeleteAccount(int index);
  // "Основной адрес": on makes `index` the main account, off clears it when
  // it was.
  void SetMainAccount(int index, bool on);
  bool AccountTaken(const std::string& email, int except) const;
  // The first fault among the accounts, for "Ok": `index` gets the account
  // and the text names it and the field (interface language, cp1251); ""
  // when every account is usable. The address needs one "@" between two
  // parts and no blank, bracket, comma or control character; POP and SMTP
  // hosts are "host" or "host:port" (port 1-65535); an account that
  // receives needs its POP host and user; name, user and password take no
  // control character (none may add a line to a header or a command).
  std::string CheckAccounts(int& index) const;

  // --- Companies (full edition), keyed by name. -------------------------
  // A new company in the first free slot (orders keep company indexes):
  // the template (empty, in use) or a copy of company `basedOn`. -1 when
  // the name is empty or already used.
  int AddCompany(const std::string& name, int basedOn = -1);
  bool RenameCompany(int index, const std::string& name);
  // The company is marked not in use; its slot stays.
  void DeleteCompany(int index);
  std::vector<int> CompaniesInUse() const;
  bool CompanyTaken(const std::string& name, int except) const;

  // --- States (full edition): the first colour list. --------------------
  // The drop-down of the "Параметры" tab over `states`, refilled by the
  // add / change / delete steps (views/colour_list.h).
  views::Picker statePicker;
  bool AddState(const views::EditValueFn& edit);
  bool ChangeState(const views::EditValueFn& edit);
  bool DeleteState(util::Ui& ui);
};

// "Налог:": the stored fraction as percent with 2 decimals ("18.00"), and
// a typed percent back as the fraction (0 for a text that is no number).
std::string TaxText(float fraction);
float TaxFromText(const std::string& text);
// The texts of the states' add / change / delete steps, in the interface
// language.
views::ColourListTexts StateTexts();

// The hint under "Directory:", "Files:" and "URL:": "Result: " + the text
// after substitution for `profile` and `site` (either may be null), then the
// legend of the keys, one per line ("\n").
std::string ResultHint(const std::string& text, const store::TDownloads* profile, const store::TAccounts* site);

// "Создать на основе выделенного?" / "Use current data?"; "Delete <name> ?".
std::string UseCurrentDataQuestion();
std::string DeleteEntryQuestion(const std::string& name);

// What "Ok" changed that the window must follow.
struct SettingsTaken {
  bool toolBarChanged = false;  // tool-bar options or the menu colour
  bool closing = false;         // the databases folder changed: the program closes unsaved
};

// Button2Click: takes every copy over (the main mail account becomes -1 when
// it no longer exists; a site whose profile was deleted gets none). In the
// full edition each mail account's identity becomes the link of
// name + " <" + email + ">" (ParseLink, which saves a new link) and the
// mail-server list and the company list are rebuilt. Creates or checks the
// changed folders through ws.SetDirectory. A changed databases folder is
// written to the registry, the message "Paths were changed.\rVondrel will be
// closed." is shown and the program closes without saving (startAborted).
SettingsTaken TakeOverSettings(Workspace& ws, const SettingsModel& m);

}  // namespace vondrel::core
