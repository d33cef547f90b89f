/*
 * Holds working copies of what the settings dialog edits in SettingsModel, and writes them into
 * the workspace on "Ok". The constructor copies the live tables; the add, rename and delete
 * helpers change only these copies, keyed by name or address. Profiles and companies reuse slots
 * that are not in use, while mail accounts are erased and the main-account index follows them.
 * CheckAccounts finds the first unusable account before "Ok"; TakeOverSettings then writes every
 * copy into ws.data, unlinks sites from deleted profiles, relinks mail identities when logEdition
 * is 0, applies changed folders, and shuts the program down when the databases folder moved. Free
 * functions supply the dialog's texts and the tax conversion.
 */
#include "core/settings_dialog_model.h"

#include "logs/sites/hosting_ops.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "core/file_ops.h"
#include "logs/sites/insert_ha.h"
#include "mail/links.h"
#include "util/convert.h"
#include "util/cp1251.h"
#include "util/format.h"
#include "util/lang.h"

namespace vondrel::core {
namespace {

// Stores `entry` in the first slot not in use, or appends it; returns its index.
template <class T>
int PutInFreeSlot(std::vector<T>& list, T entry) {
  // With in-use flags {1, 0, 1} the entry replaces slot 1 and 1 is returned; with every slot in
  // use it is appended as index 3.
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].inUse) {
      list[i] = std::move(entry);
      return static_cast<int>(i);
    }
  list.push_back(std::move(entry));
  return static_cast<int>(list.size() - 1);
}

// Bytes below 0x20 and DEL count as control; bytes from 0x80 pass, so cp1251 letters are allowed.
bool HasControl(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// Exactly one '@', neither first nor last: "a@b" passes, while "@b", "a@" and "a@b@c" fail; then
// blanks, control bytes, angle brackets, commas, quotes and parentheses anywhere fail.
bool GoodAddress(const std::string& email) {
  const size_t at = email.find('@');
  if (at == std::string::npos || at == 0 || at + 1 >= email.size() || email.find('@', at + 1) != std::string::npos)
    return false;
  for (unsigned char c : email)
    if (c <= 0x20 || c == 0x7F || c == '<' || c == '>' || c == ',' || c == '"' || c == '(' || c == ')') return false;
  return true;
}

// "host" or "host:port": letters, digits, dots, hyphens; a port 1-65535.
bool GoodHost(const std::string& text) {
  // The last colon splits host from port; without a colon substr(0, npos) takes the whole text as
  // the host. Underscores are accepted in the host besides letters, digits, dots and hyphens.
  const size_t colon = text.rfind(':');
  const std::string host = text.substr(0, colon);
  if (host.empty() || host.size() > 253) return false;
  for (unsigned char c : host)
    if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
  if (colon == std::string::npos) return true;
  const std::string port = text.substr(colon + 1);
  // At most five digits, so stoi cannot overflow; the range check then rejects "0" and "70000".
  if (port.empty() || port.size() > 5) return false;
  for (unsigned char c : port)
    if (!std::isdigit(c)) return false;
  const int n = std::stoi(port);
  return n >= 1 && n <= 65535;
}

}  // namespace

// statePicker is built from `states`, which works because `states` is declared before it in the
// struct and so is already filled.
SettingsModel::SettingsModel(const store::ProgramData& live)
    : hostingProfiles(live.hostingProfiles),
      mailAccounts(live.mailAccounts),
      mainMailAccount(live.mainMailAccount),
      companies(live.companies),
      settings(live.settings),
      folders(live.folders),
      colours(live.colours),
      states(live.colourLists[0]),
      statePicker(views::UpdateType("", states)) {}

// Only profiles in use count, and `except` skips the entry itself, so renaming a profile to its
// own name is allowed.
bool SettingsModel::NameTaken(const std::string& name, int except) const {
  for (size_t i = 0; i < hostingProfiles.size(); ++i)
    if (static_cast<int>(i) != except && hostingProfiles[i].inUse && hostingProfiles[i].name == name) return true;
  return false;
}

int SettingsModel::AddProfile(const std::string& name, int basedOn) {
  if (name.empty() || NameTaken(name, -1)) return -1;
  store::TDownloads p = logs::NewHostingProfile(name);
  // Copying needs a source that is in use; otherwise the new profile starts from
  // NewHostingProfile's template. A copy never takes over the source's user and password.
  if (basedOn >= 0 && static_cast<size_t>(basedOn) < hostingProfiles.size() && hostingProfiles[basedOn].inUse) {
    p = hostingProfiles[basedOn];
    p.user.clear();
    p.password.clear();
  }
  // Set after any copy, so the new profile never keeps its source's name or free state.
  p.inUse = 1;
  p.name = name;
  return PutInFreeSlot(hostingProfiles, std::move(p));
}

bool SettingsModel::RenameProfile(int index, const std::string& name) {
  if (index < 0 || static_cast<size_t>(index) >= hostingProfiles.size() || name.empty() || NameTaken(name, index))
    return false;
  hostingProfiles[index].name = name;
  return true;
}

void SettingsModel::DeleteProfile(int index) {
  if (index < 0 || static_cast<size_t>(index) >= hostingProfiles.size()) return;
  // The slot stays so the other profiles keep their indexes; recording it lets TakeOverSettings
  // unlink its sites even if AddProfile refills the slot later in this session.
  hostingProfiles[index].inUse = 0;
  deletedProfiles.push_back(index);
}

std::vector<int> SettingsModel::ProfilesInUse() const {
  std::vector<int> r;
  for (size_t i = 0; i < hostingProfiles.size(); ++i)
    if (hostingProfiles[i].inUse) r.push_back(static_cast<int>(i));
  return r;
}

// Unlike NameTaken, every account is compared, whether in use or not.
bool SettingsModel::AccountTaken(const std::string& email, int except) const {
  for (size_t i = 0; i < mailAccounts.size(); ++i)
    if (static_cast<int>(i) != except && mailAccounts[i].email == email) return true;
  return false;
}

// Accounts not in use are skipped. `index` is set before the checks so a failure names that
// account; the checks run in a fixed order (address, name, user and password, receive, POP, SMTP),
// so only the first failing field is reported.
std::string SettingsModel::CheckAccounts(int& index) const {
  using util::chooseText;
  for (size_t i = 0; i < mailAccounts.size(); ++i) {
    const store::TDownloads& a = mailAccounts[i];
    if (!a.inUse) continue;
    index = static_cast<int>(i);
    const std::string who = chooseText(RU("Почтовый адрес "), "Mail account ") + a.email + ": ";
    if (!GoodAddress(a.email)) return who + chooseText(RU("неверный Email."), "the Email is not an address.");
    if (HasControl(a.name)) return who + chooseText(RU("недопустимые символы в Name."), "Name holds control characters.");
    if (HasControl(a.user) || HasControl(a.password))
      return who + chooseText(RU("недопустимые символы в User или Password."),
                              "User or Password holds control characters.");
    // An account that receives needs both a POP host and a user; one that only sends may leave
    // them empty.
    if (a.receive && (a.pop.empty() || a.user.empty()))
      return who + chooseText(RU("для получения почты нужны POP и User."), "receiving mail needs POP and User.");
    if (!a.pop.empty() && !GoodHost(a.pop))
      return who + chooseText(RU("POP: ожидается сервер или сервер:порт."), "POP: a host or host:port is expected.");
    if (!a.smtp.empty() && !GoodHost(a.smtp))
      return who + chooseText(RU("SMTP: ожидается сервер или сервер:порт."), "SMTP: a host or host:port is expected.");
  }
  index = -1;
  return {};
}

int SettingsModel::AddAccount(const std::string& email, int basedOn) {
  if (email.empty() || AccountTaken(email, -1)) return -1;
  store::TDownloads a;
  // The source need not be in use, and the copy keeps its user and password; only the address and
  // identity are replaced.
  if (basedOn >= 0 && static_cast<size_t>(basedOn) < mailAccounts.size()) a = mailAccounts[basedOn];
  a.inUse = 1;
  a.email = email;
  a.identity = -1;  // "Ok" links it
  mailAccounts.push_back(std::move(a));
  return static_cast<int>(mailAccounts.size() - 1);
}

bool SettingsModel::RenameAccount(int index, const std::string& email) {
  if (index < 0 || static_cast<size_t>(index) >= mailAccounts.size() || email.empty() || AccountTaken(email, index))
    return false;
  mailAccounts[index].email = email;
  return true;
}

void SettingsModel::DeleteAccount(int index) {
  if (index < 0 || static_cast<size_t>(index) >= mailAccounts.size()) return;
  // Erasing shifts later accounts down, so the main index follows: with main 3, deleting 1 makes
  // it 2, and deleting 3 makes it -1.
  mailAccounts.erase(mailAccounts.begin() + index);
  if (mainMailAccount == index)
    mainMailAccount = -1;
  else if (mainMailAccount > index)
    --mainMailAccount;
}

// Switching off an account that is not the main one leaves the main account as it was.
void SettingsModel::SetMainAccount(int index, bool on) {
  if (index < 0 || static_cast<size_t>(index) >= mailAccounts.size()) return;
  if (on)
    mainMailAccount = index;
  else if (mainMailAccount == index)
    mainMailAccount = -1;
}

bool SettingsModel::CompanyTaken(const std::string& name, int except) const {
  for (size_t i = 0; i < companies.size(); ++i)
    if (static_cast<int>(i) != except && companies[i].inUse && companies[i].name == name) return true;
  return false;
}

int SettingsModel::AddCompany(const std::string& name, int basedOn) {
  if (name.empty() || CompanyTaken(name, -1)) return -1;
  store::TCompanys c;
  if (basedOn >= 0 && static_cast<size_t>(basedOn) < companies.size() && companies[basedOn].inUse)
    c = companies[basedOn];
  c.inUse = 1;
  c.name = name;
  return PutInFreeSlot(companies, std::move(c));
}

bool SettingsModel::RenameCompany(int index, const std::string& name) {
  if (index < 0 || static_cast<size_t>(index) >= companies.size() || name.empty() || CompanyTaken(name, index))
    return false;
  companies[index].name = name;
  return true;
}

void SettingsModel::DeleteCompany(int index) {
  // Unlike DeleteProfile, nothing is recorded; only the in-use flag changes.
  if (index >= 0 && static_cast<size_t>(index) < companies.size()) companies[index].inUse = 0;
}

std::vector<int> SettingsModel::CompaniesInUse() const {
  std::vector<int> r;
  for (size_t i = 0; i < companies.size(); ++i)
    if (companies[i].inUse) r.push_back(static_cast<int>(i));
  return r;
}

bool SettingsModel::AddState(const views::EditValueFn& edit) {
  return views::AddColourEntry(states, statePicker, StateTexts(), edit);
}

bool SettingsModel::ChangeState(const views::EditValueFn& edit) {
  return views::ChangeColourEntry(states, statePicker, StateTexts(), edit);
}

bool SettingsModel::DeleteState(util::Ui& ui) { return views::DeleteColourEntry(states, statePicker, StateTexts(), ui); }

// 0.18 becomes "18.00"; TaxFromText turns "18" back into 0.18.
std::string TaxText(float fraction) { return util::FloatToStr2(2, static_cast<double>(fraction) * 100); }

float TaxFromText(const std::string& text) { return util::StrToFloatE(text) / 100; }

views::ColourListTexts StateTexts() {
  using util::chooseText;
  return {chooseText(RU("Создание нового параметра"), "New record creation"), chooseText(RU("Состояние: "), "Status: "),
          chooseText(RU("Изменение параметра"), "Record changes"), chooseText(RU("Удалить "), "Delete ")};
}

std::string ResultHint(const std::string& text, const store::TDownloads* profile, const store::TAccounts* site) {
  using util::chooseText;
  // InsertHA substitutes the keys for the given profile and site; the legend lists the keys it
  // understands.
  std::string h = chooseText(RU("Результат: "), "Result: ") + logs::InsertHA(text, profile, site);
  h += "\n\n%host%  -  Host";
  h += "\n%domain%  -  " + chooseText(RU("Домен"), "Domain");
  h += "\n%domainName%  -  " + chooseText(RU("Имя домена (без .com)"), "Domain Name (without .com)");
  h += "\n%insert1%  -  " + chooseText(RU("Insert1 строка из настроек аккаунта"), "Insert1 - account settings");
  h += "\n%insert2%  -  " + chooseText(RU("Insert2 строка из настроек аккаунта"), "Insert2 - account settings");
  return h;
}

std::string UseCurrentDataQuestion() {
  return util::chooseText(RU("Создать на основе выделенного?"), "Use current data?");
}

std::string DeleteEntryQuestion(const std::string& name) {
  return util::chooseText(RU("Удалить "), "Delete ") + name + " ?";
}

SettingsTaken TakeOverSettings(Workspace& ws, const SettingsModel& m) {
  SettingsTaken r;
  store::ProgramData& d = ws.data;
  // The tool bar must be redone if any of these three toggles or the compared colour differs from
  // the live value.
  for (int i : {store::kSetToolbarSmallIcons, store::kSetToolbarText, store::kSetToolbarBottomLine})
    r.toolBarChanged = r.toolBarChanged || d.settings[i].on != m.settings[i].on;
  r.toolBarChanged = r.toolBarChanged || d.colours[11] != m.colours[11];

  d.mailAccounts = m.mailAccounts;
  // A main index outside the copied table becomes -1.
  d.mainMailAccount = m.mainMailAccount >= 0 && static_cast<size_t>(m.mainMailAccount) < m.mailAccounts.size()
                          ? m.mainMailAccount
                          : -1;
  d.hostingProfiles = m.hostingProfiles;
  // A slot freed here may already hold a new profile; the site must not
  // silently download with someone else's login.
  for (store::TAccounts& s : d.sites) {
    // A site loses its profile when the index is negative or past the table, the slot is not in
    // use, or the profile was deleted in this session even if a new one now fills the slot.
    const int32_t h = s.hostingIndex;
    const bool gone = h < 0 || static_cast<size_t>(h) >= d.hostingProfiles.size() || !d.hostingProfiles[h].inUse ||
                      std::find(m.deletedProfiles.begin(), m.deletedProfiles.end(), h) != m.deletedProfiles.end();
    if (gone) s.hostingIndex = -1;
  }
  d.companies = m.companies;
  // The company list is rebuilt right after the table is replaced, so it reflects the new
  // companies.
  ws.UpdateCompany();
  if (util::logEdition == 0) {
    // Each account's sender identity is the shared link of its name and address.
    for (store::TDownloads& a : d.mailAccounts)
      a.identity = mail::ParseLink(ws.mailStore, a.name + " <" + a.email + ">", nullptr);
    mail::UpdateMailServer(ws.mailStore);
  }
  d.settings = m.settings;
  d.colours = m.colours;
  d.colourLists[0] = m.states;
  d.stateNames.clear();
  // The state names are refilled from the copied states, in the same order.
  for (const store::TSC& s : m.states) d.stateNames.push_back(s.name);

  // Only folders whose slash-terminated path differs go through SetDirectory.
  for (int i : {logFolder, backupFolder, tempFolder}) {
    const std::string wanted = WithTrailingSlash(m.folders[i]);
    if (wanted == ws.folders[i]) continue;
    ws.folders[i] = wanted;
    ws.SetDirectory(i);
  }
  // The client folders root is always taken over, without SetDirectory, before
  // ApplyClientSettings.
  ws.folders[clientFoldersRoot] = WithTrailingSlash(m.folders[clientFoldersRoot]);
  ws.ApplyClientSettings();

  const std::string newData = WithTrailingSlash(m.folders[dataFolder]);
  // An empty databases path is ignored, and SameFolder decides whether the folder really changed.
  if (!newData.empty() && !SameFolder(newData, ws.folders[dataFolder])) {
    // The marker path is taken before the folder changes, so it names the file in the old
    // databases folder.
    const std::string marker = ws.DataPath("run.dat");
    ws.folders[dataFolder] = newData;
    if (!ws.SetDirectory(dataFolder)) return r;  // gave up: already closing
    ws.ui().MessageBoxOK(util::chooseText(RU("Изменен путь к базам данным.\rVondrel будет закрыт."),
                                          "Paths were changed.\rVondrel will be closed."));
    // The old folder is left as last saved; its marker must not claim a crash.
    unlink(marker.c_str());
    // startAborted and closing tell the rest of the program that it closes without saving; the
    // main window closes only if its hook is set.
    ws.startAborted = true;
    r.closing = true;
    if (ws.hooks.closeMainWindow) ws.hooks.closeMainWindow();
  }
  return r;
}

}  // namespace vondrel::core
