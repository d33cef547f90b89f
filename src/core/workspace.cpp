/*
 * Holds the program's state and runs start-up and closing. The constructor wires the books, the
 * search and the order import to the country table, the INI values and each other. FormCreate then
 * runs start-up in order: data folder, run marker, system values, whole files (Data first), the
 * other folders, the full edition's record files, one report of damaged files, then mail and book
 * lists and the current site. It ends by scheduling kStepEndOfStartUp, which the Ui hands back to
 * Timer1Timer step by step. FormClose saves what changed and removes the run marker. startAborted,
 * set when a folder or load makes the user stop, makes the later steps and FormClose return early.
 */
#include "core/workspace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "core/block_file_check.h"
#include "core/edition.h"
#include "core/file_ops.h"
#include "core/folders_stored.h"
#include "core/order_numbers.h"
#include "core/record_references.h"
#include "core/registry.h"
#include "util/text.h"
#include "core/system_values.h"
#include "logs/classify/country_file.h"
#include "logs/reports/interval.h"
#include "logs/classify/referer.h"
#include "mail/attachments.h"
#include "mail/links.h"
#include "mail/mail_table.h"
#include "views/colour_list.h"
#include "views/colours.h"
#include "views/view_mode.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"
#include "util/status.h"

namespace vondrel::core {
namespace {

// Present while the program runs; finding it at start means the last run never reached the end of
// FormClose.
constexpr const char* kRunMarker = "run.dat";
// Folders the program creates are open to the user only.
constexpr unsigned kFolderMode = 0700;

std::string FolderError(const std::string& path) {
  return util::chooseText(RU("Ошибка при создании папки: "), "Folder creation error: ") + "\n" +
         util::Utf8ToCp1251(path);
}

// A folder in a shared temporary folder must be ours: someone else's (or a
// link planted there) would receive our unpacked attachments.
bool OwnedFolder(const std::string& path) {
  // Trailing slashes are stripped so that lstat examines the folder entry itself. lstat does not
  // follow a link, so a planted link fails S_ISDIR.
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st {};
  return lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

// "Ошибка сохранения данных в Money" / "Data save error: Money".
std::string SaveErrorText(int kind) {
  return util::chooseText(RU("Ошибка сохранения данных в "), "Data save error: ") + store::KindName(kind);
}

}  // namespace

// The callbacks capture this and read `countries` at each call. Before a table is loaded they
// return an empty name, a null table or country 255.
Workspace::Workspace(util::Ui& ui, ProgramEnvironment env) : ui_(ui), env_(std::move(env)) {
  // Loading brings relative intervals up to date and gives each opened link
  // its host as display text.
  dataLoadHooks.updateInterval = logs::UpdateBigTime;
  dataLoadHooks.refererDisplay = [](const std::string& url) { return logs::RefererToSBX(url).host; };
  // Every change in the money book saves the Money file at once. SaveMoney clears moneyChanged
  // only on success, so a failed save is tried again by FormClose.
  moneyBook.changed = [this] {
    moneyChanged = true;
    SaveMoney();
  };
  clientBook.countryName = [this](uint8_t country) {
    return countries ? logs::CountryName(*countries, country) : std::string();
  };
  clientSearch.countries = [this] { return countries; };
  // The order import reads countries through the loaded table and the
  // services' sender addresses from the program's INI values.
  orderImport.countryOfIp = [this](uint32_t ip) { return countries ? logs::IPToCountry(*countries, ip) : uint8_t{255}; };
  orderImport.countryOfText = [this](std::string_view t) { return countries ? book::CountryOfText(*countries, t) : uint8_t{255}; };
  orderImport.ui = &ui_;
  book::SetOrderSenders(orderImport.sources, [](const std::string& name) { return ReadRegistry(name); });
  search.Register(views::kModeClients, &clientSearch);
  orderSearch.countries = [this] { return countries; };
  search.Register(views::kModeOrders, &orderSearch);
}

// Copies two values into clientBook; it must run again after the settings or the client folders
// root change.
void Workspace::ApplyClientSettings() {
  clientBook.lastNameFirst = data.settings[store::kSetLastNameFirst].on != 0;
  clientBook.clientFoldersRoot = folders[clientFoldersRoot];
}

bool Workspace::SetDirectory(int index) {
  // An index out of range, or clientFoldersRoot, returns false and changes nothing. FormCreate
  // still passes clientFoldersRoot and carries on, because startAborted stays false.
  if (index < 0 || index >= store::kFolderCount || index == clientFoldersRoot) return false;
  std::string& folder = folders[static_cast<size_t>(index)];
  // An empty folder goes straight to the default. A set folder gets a trailing slash and is
  // created. If creating it fails, the user is asked to continue: No stops start-up and closes the
  // main window, Yes falls back to the default.
  bool useDefault = folder.empty();
  if (!folder.empty()) {
    folder = WithTrailingSlash(folder);
    if (util::Status made = MakeFolders(folder, kFolderMode); !made) {
      std::string question =
          util::WithReason(FolderError(folder), made) + "\n" + util::chooseText(RU("Продолжить?"), "Continue?");
      if (!ui_.MessageBoxYN(question)) {
        startAborted = true;
        if (hooks.closeMainWindow) hooks.closeMainWindow();
        return false;
      }
      useDefault = true;
    }
  }
  if (useDefault) {
    // The default depends on the current data folder, which is why FormCreate sets the data folder
    // before any other.
    std::string path = DefaultFolder(index, env_, folders[dataFolder]);
    if (!path.empty()) {
      util::Status made = MakeFolders(path, kFolderMode);
      // A default temp folder must be a real folder owned by this user, or it counts as a failure.
      if (made && index == tempFolder && !OwnedFolder(path))
        made = util::Status::Named(path, util::chooseText(RU("папка принадлежит другому пользователю"),
                                                          "the folder belongs to another user"));
      // When the default fails too, an OK message is shown and the folder keeps its previous
      // value; the method still returns true.
      if (made)
        folder = path;
      else
        ui_.MessageBoxOK(util::WithReason(FolderError(path), made));
    }
  }
  // The data folder in use is written back, so the next start reads the same folder.
  if (index == dataFolder) WriteRegistry("DataDir", folder);
  return true;
}

bool Workspace::FormCreate() {
  // 1. Program-wide state.
  pendingCommand = kNoCommand;
  util::interfaceLanguage = 1;
  currentViewMode = 1;

  // 3. The data folder. Without a usable one nothing can be kept, so start-up
  // stops rather than writing into whatever the current folder is.
  folders[dataFolder] = ReadRegistry("DataDir");
  // Read now but published to util::logEdition only at the end. Until then it decides whether
  // record files and mail are opened (0 = full edition).
  const uint8_t edition = ReadEdition();  // step 14 publishes it
  delivery::LoadDeliverySettings(deliverySettings, ReadRegistry);
  // False here means the user chose to stop. The IsFolder check catches a data folder that even
  // the default could not create.
  if (!SetDirectory(dataFolder)) return false;
  if (!IsFolder(folders[dataFolder])) {
    startAborted = true;
    if (hooks.closeMainWindow) hooks.closeMainWindow();
    return false;
  }

  // 4. The running marker.
  const std::string marker = DataPath(kRunMarker);
  // Set when the last run left the marker; StartMailAndBook then rebuilds the lists. The marker is
  // rewritten empty with mode 0600.
  previousRunUnclean = FileExists(marker);
  ReplaceFile(marker, {}, 0600);

  // 5, 6. Run state and values from the system.
  startAborted = false;
  referers.clear();
  util::decimalSeparator = SystemDecimalSeparator();
  util::localUtcOffset = util::SystemUtcOffsetMinutes();

  // 7. The Data file, then the other whole files this edition keeps.
  store::WholeTables tables;
  tables.referers = &referers;
  tables.notes = &notes;
  tables.data = &data;
  tables.lines = &lines;
  tables.moneys = &moneys;
  tables.prices = &prices;
  store_ = std::make_unique<store::WholeFileStore>(folders[dataFolder], ui_, tables, dataLoadHooks);
  if (retryWait) store_->SetWait(retryWait);
  // The folder chosen above is put back after loading, whatever the load leaves in
  // folders[dataFolder].
  const std::string dataFolderPath = folders[dataFolder];
  dataLoaded = LoadWhole(store::kKindData);
  // Unreadable only when a Data file exists (.dat or .res) but did not load; a missing file is a
  // first start. SaveDataNow then refuses, and FormClose sets the files aside before saving.
  dataFileUnreadable_ = !dataLoaded && (PathExists(store_->DatPath(store::kKindData)) ||
                                        PathExists(store_->ResPath(store::kKindData)));
  if (dataFileUnreadable_)
    ui_.SetStatus(util::WithReasonInLine(util::chooseText(RU("Файл Data не прочитан, при закрытии он будет сохранён в стороне"),
                                                          "The Data file could not be read; it is kept aside at closing"),
                                         store_->error(store::kKindData)));
  folders[dataFolder] = dataFolderPath;
  ResolveStoredPaths(data, dataFolderPath);
  if (startAborted) return false;
  // Runs after Data is loaded, because Fetch works on data.
  FetchPasswords();
  if (dataLoaded && hooks.applyMainPlacement) hooks.applyMainPlacement();
  // On a first start the colour lists get their defaults, and stateNames is built from the
  // client-state list.
  if (!dataLoaded) {
    // A first start: the value lists' start contents.
    data.colourLists = views::DefaultColourLists();
    data.stateNames.clear();
    for (const store::TSC& state : data.colourLists[views::kClientStates]) data.stateNames.push_back(state.name);
  }
  // FormClose writes this value back into the same setting.
  util::sizeUnit = data.settings[store::kSetSizeUnit].value;
  views::EnsureColours(data.colours);
  for (int kind : {store::kKindMoney, store::kKindReferer, store::kKindNote}) {
    LoadWhole(kind);
    if (startAborted) return false;
  }
  // A folder failure stops start-up only when the user answered No.
  for (int index : {logFolder, clientFoldersRoot, backupFolder, tempFolder})
    if (!SetDirectory(index) && startAborted) return false;
  ApplyClientSettings();
  mailStore.dataFolder = folders[dataFolder];
  mailStore.tempFolder = folders[tempFolder];
  // Saves go to the block store of that kind; with no block store (log edition, or a file that was
  // refused) the save is dropped.
  mailStore.save = [this](int kind, int32_t index) {
    if (store::BlockStore* s = blockStore(kind)) s->SaveFileData(index);
  };
  goodsBook.save = mailStore.save;
  // Taking an order number saves the Data file at once through SaveDataNow.
  orderBook.takeNumber = ProgramOrderNumbers(data.companies, [this] { return SaveDataNow(); });
  webMoneyWallet = util::DeleteSEChar(ReadRegistry("WebMoneyWallet"));
  if (edition == 0) {
    OpenRecordFiles();
    if (startAborted) return false;
  }
  // Runs after OpenRecordFiles so that the block files' damage lines join the whole files' lines
  // in one message. It needs store_, which exists from step 7.
  KeepDamagedFiles();
  if (edition == 0) StartMailAndBook();
  // A first start gets the country table the program brings along.
  const std::string countrySource = ProgramFileFolder(env_, "country.dat");
  // Installs the country table only when the program's folder has a country.dat.
  if (!countrySource.empty()) logs::InstallCountryDat(folders[dataFolder], countrySource);

  // 13-15. The log view, the edition, the first site in display order.
  currentViewMode = 4;
  currentSubView = 0;
  util::logEdition = edition;
  currentSite = -1;
  // The current site is the first named site in siteOrder, skipping indexes outside the table.
  // Failing that, it is the first named site in table order. It stays -1 when no site has a name,
  // and kStepEndOfStartUp then calls createSite.
  for (int32_t i : data.siteOrder) {
    if (i >= 0 && static_cast<size_t>(i) < data.sites.size() && !data.sites[static_cast<size_t>(i)].name.empty()) {
      currentSite = i;
      break;
    }
  }
  if (currentSite < 0) {
    for (size_t i = 0; i < data.sites.size(); ++i)
      if (!data.sites[i].name.empty()) {
        currentSite = static_cast<int>(i);
        break;
      }
  }

  // 16.
  RunCommand(kStepEndOfStartUp);
  return true;
}

// An abort asked for by the store is taken over once; the main window is closed only the first
// time.
bool Workspace::LoadWhole(int kind) {
  if (!store_) return false;
  bool loaded = store_->LoadFileData2(kind);
  if (store_->startAborted() && !startAborted) {
    startAborted = true;
    if (hooks.closeMainWindow) hooks.closeMainWindow();
  }
  return loaded;
}

void Workspace::OpenRecordFiles() {
  // Set before loading, so FormClose saves Line and Price changes even when the loading below
  // stops early.
  recordFilesLoaded_ = true;
  for (int kind : {store::kKindLine, store::kKindPrice}) {
    LoadWhole(kind);
    if (startAborted) return;
  }
  auto tableOf = [this](int kind) -> std::unique_ptr<store::RecordTable> {
    switch (kind) {
      case store::kKindMail: return store::MakeTable(mails);
      case store::kKindUser: return store::MakeTable(users);
      case store::kKindOrder: return store::MakeTable(orders);
      case store::kKindLink: return store::MakeTable(links);
      case store::kKindAttachment: return store::MakeTable(attachments);
      case store::kKindAffiliate: return store::MakeTable(affiliates);
      case store::kKindOffer: return store::MakeTable(offers);
      case store::kKindGood2: return store::MakeTable(goods2);
      // Any kind not listed above gets the goods table.
      default: return store::MakeTable(goods);
    }
  };
  for (int kind = 0; kind < store::kBlockKinds; ++kind) {
    auto block = std::make_unique<store::BlockStore>(kind, folders[dataFolder], tableOf(kind), blockOptions);
    const std::string dat = block->DatPath();
    // Without a successful load or a valid append position, the tail is inspected from byte 0.
    const bool loaded = block->LoadFileData() && block->appendPosition() >= 0;
    const int64_t start = loaded ? block->appendPosition() : 0;
    // Example: records load up to byte 4096 and damage follows. The original is set aside, and a
    // copy cut to 4096 bytes takes its place. If the copy or the cut fails, the copy is removed,
    // the original goes back, and the kind gets no block store.
    if (InspectBlockTail(dat, start, loaded, blockOptions) == BlockTail::Damaged) {
      // The next saves would write over what follows the damage: the
      // original goes aside and a copy of the part that loaded takes its
      // place, so the loaded records' file positions stay valid and the next
      // start finds no damage again.
      std::string kept = store::SetAside(dat);
      std::error_code ec;
      if (!kept.empty() && (!std::filesystem::copy_file(kept, dat, ec) ||
                            (std::filesystem::resize_file(dat, static_cast<uintmax_t>(start), ec), ec))) {
        std::filesystem::remove(dat, ec);
        store::RenameFile(kept, dat);
        kept.clear();
      }
      damagedLines_ += "\n" + store::KindName(kind) + ".dat: " +
                       (kept.empty() ? util::chooseText(RU("копию сохранить не удалось, файл не будет перезаписан"),
                                                        "could not be kept aside; it will not be written over")
                                     : util::Utf8ToCp1251(kept));
      // blocks_[kind] stays empty, so blockStore returns null and saves of this kind are dropped.
      if (kept.empty()) continue;  // no append stream: nothing is written over it
    }
    block->DeleteFileData(ui_);
    // Cleared so that the reason recorded comes from StartFileData alone.
    errno = 0;
    if (!block->StartFileData()) {
      refusedLines_ += "\n" + util::Status::FromErrno(errno, dat).reason();
      continue;  // saves of this kind go nowhere rather than over the file
    }
    // Only block stores whose append stream started are kept.
    blocks_[static_cast<size_t>(kind)] = std::move(block);
  }
}

void Workspace::StartMailAndBook() {
  // 8. References into tables whose files lost records.
  CleanUpReferences(users, orders, mails);
  // 9. The attachment containers' sizes.
  mail::ReadContainerSizes(mailStore);
  // 10. The mail-server list, the company list (the hosting list is built
  // where it is shown).
  mail::UpdateMailServer(mailStore);
  UpdateCompany();
  // The goods list, and the order summaries and goods names the money book shows.
  goodsBook.UpdateGoods();
  // The money book asks the client book for order data and the goods book for goods names; a goods
  // index the book does not return gives an empty name.
  moneyLinks.orderData = [this](int32_t order, int style) { return clientBook.GetOrderData(order, style); };
  moneyLinks.goodsName = [this](int32_t i) {
    const store::TGoods* g = goodsBook.Get(i);
    return g ? book::GoodsShownName(*g) : std::string();
  };
  // 11. The per-folder lists, when the last run did not leave them saved.
  if (!dataLoaded || previousRunUnclean) {
    mail::UpdateMails(mailStore);
    mail::SortMails(mailStore);
    UpdateClientAndOrderLists();
  }
}

void Workspace::UpdateClientAndOrderLists() {
  clientBook.UpdateUsers();
  orderBook.UpdateOrders();
}

// Refuses to save before the store exists, and while the Data file that failed to load is still in
// place, so it is not written over. The two scopes are active only for the duration of the save.
util::Status Workspace::SaveDataNow() {
  if (!store_) return util::Status::Fail("the data folder is not open yet");
  if (dataFileUnreadable_) return util::Status::Fail("the Data file did not load");
  StoredPathsScope stored(data, folders[dataFolder]);
  PasswordsScope passwords(passwords_, data, folders[dataFolder]);
  return store_->SaveFileData2(store::kKindData);
}

// Null for a kind out of range or a kind whose block store did not start.
store::BlockStore* Workspace::blockStore(int kind) {
  return kind >= 0 && kind < store::kBlockKinds ? blocks_[static_cast<size_t>(kind)].get() : nullptr;
}

// Deleted slots are skipped, so the list is in slot order but its positions need not match the
// slot indexes.
void Workspace::UpdateCompany() {
  companyList.clear();
  for (const store::TCompanys& c : data.companies)
    if (c.inUse) companyList.push_back(c.name);
}

// Collects the block files' damage lines and the whole files that were damaged, each set aside,
// plus the files that were refused, into one OK message. Both buffers are cleared, so a second
// call shows nothing again.
void Workspace::KeepDamagedFiles() {
  std::string lines = damagedLines_;
  damagedLines_.clear();
  for (int kind : {store::kKindData, store::kKindMoney, store::kKindReferer, store::kKindNote, store::kKindLine,
                   store::kKindPrice}) {
    if (!store_->damaged(kind)) continue;
    const std::string kept = store_->KeepDamagedAside(kind);
    lines += "\n" + store::KindName(kind) + ".dat: ";
    lines += kept.empty() ? util::chooseText(RU("копию сохранить не удалось, файл не будет перезаписан"),
                                             "could not be kept aside; it will not be written over")
                          : util::Utf8ToCp1251(kept);
  }
  std::string text;
  if (!lines.empty())
    text = util::chooseText(RU("Файлы данных повреждены: используется то, что удалось прочитать. "
                               "Оригиналы сохранены:"),
                            "Data files are damaged: what could be read is used. The originals are kept:") +
           lines;
  if (!refusedLines_.empty())
    text += (text.empty() ? "" : "\n\n") +
            util::chooseText(RU("Файлы данных не открыты, изменения в них не будут сохранены:"),
                             "Data files could not be opened; changes to them are not saved:") +
            refusedLines_;
  refusedLines_.clear();
  if (!text.empty()) ui_.MessageBoxOK(text);
}

void Workspace::FetchPasswords() {
  const std::vector<std::string> missing = passwords_.Fetch(data, folders[dataFolder]);
  if (missing.empty()) return;
  std::string names;
  // The missing names are joined with ", " into one status line.
  for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
  ui_.SetStatus(util::chooseText(RU("Пароль не найден в связке ключей, введите его снова: "),
                                 "Password not found in the keyring, enter it again: ") +
                names);
}

// An empty result means the file was saved, or that there is no store yet.
std::string Workspace::SaveWhole(int kind) {
  if (!store_) return {};
  const util::Status saved = store_->SaveFileData2(kind);
  if (saved) return {};
  return util::WithReason(SaveErrorText(kind), saved);
}

util::Status Workspace::SaveMoney() {
  if (!store_) return util::Status::Fail("the data folder is not open yet");
  util::Status saved = store_->SaveFileData2(store::kKindMoney);
  if (!saved) {
    // On failure moneyChanged stays true, so FormClose tries again.
    ui_.SetStatus(util::WithReasonInLine(SaveErrorText(store::kKindMoney), saved));
    return saved;
  }
  moneyChanged = false;
  return saved;
}

void Workspace::RunCommand(int n) {
  // Stored before the Ui is asked to run the command, so Timer1Timer knows which step comes next.
  pendingCommand = n;
  ui_.RunCommand(n);
}

void Workspace::Timer1Timer() {
  const int step = pendingCommand;
  // Values outside these steps, kNoCommand among them, do nothing.
  if (step < kStepEndOfStartUp || step > kStepDeferredMessage) return;
  // Advance first, so a step that schedules another command keeps it.
  pendingCommand = step + 1;
  switch (step) {
    case kStepEndOfStartUp:
      if (hooks.styleForms) hooks.styleForms();
      if (hooks.readLogData) hooks.readLogData();
      if (currentSite < 0 && hooks.createSite) hooks.createSite();
      break;
    case kStepRefreshView:
      if (hooks.refreshView) hooks.refreshView();
      break;
    case kStepDeferredMessage: {
      std::string text;
      {
        std::lock_guard l(messageMu_);
        // The swap empties the stored text under the lock. The box is shown after the lock is
        // released, so SetDeferredMessage is not held up while the box is open.
        text.swap(deferredMessage_);
      }
      ui_.MessageBoxOK(text);
      break;
    }
  }
}

// Replaces any text still waiting; Timer1Timer shows only the latest one.
void Workspace::SetDeferredMessage(const std::string& text) {
  std::lock_guard l(messageMu_);
  deferredMessage_ = text;
}

std::string Workspace::deferredMessage() {
  std::lock_guard l(messageMu_);
  return deferredMessage_;
}

void Workspace::FormClose(const FormState& mainWindow) {
  // After an aborted start nothing is saved and the run marker stays for the next start.
  if (startAborted) return;
  AddFSize(data.windowPlacements, mainWindow);
  pendingCommand = kNoCommand;
  std::string failed;  // one message for every file that could not be written
  auto save = [&](int kind) {
    const std::string error = SaveWhole(kind);
    if (!error.empty()) failed += (failed.empty() ? "" : "\n") + error;
  };
  if (moneyChanged) save(store::kKindMoney);
  if (refererChanged) save(store::kKindReferer);
  if (noteChanged) save(store::kKindNote);
  // The block stores are closed before the whole files that follow; Line and Price are saved only
  // when the record files were opened.
  for (std::unique_ptr<store::BlockStore>& block : blocks_)
    if (block) block->Close();
  if (recordFilesLoaded_ && linesChanged) save(store::kKindLine);
  if (recordFilesLoaded_ && pricesChanged) save(store::kKindPrice);
  data.settings[store::kSetSizeUnit].value = static_cast<int32_t>(util::sizeUnit);
  // Both Data files are moved aside before the save so that the save does not write over content
  // that could not be read.
  if (dataFileUnreadable_) {
    // The save below would drop what could not be read; keep it aside.
    for (const std::string& path : {store_->ResPath(store::kKindData), store_->DatPath(store::kKindData)})
      if (PathExists(path)) store::SetAside(path);
    dataFileUnreadable_ = false;
  }
  {
    StoredPathsScope stored(data, folders[dataFolder]);
    PasswordsScope passwords(passwords_, data, folders[dataFolder]);
    // Data is always saved, within the stored-path and password scopes, like SaveDataNow.
    save(store::kKindData);
  }
  // Every failed file is reported in one error box.
  if (!failed.empty()) ui_.MessageBoxError(failed);
  moneyChanged = refererChanged = noteChanged = linesChanged = pricesChanged = false;
  if (hooks.deleteWorkFiles) hooks.deleteWorkFiles();
  // The marker goes last, so a crash anywhere earlier leaves it for the next start to find.
  unlink(DataPath(kRunMarker).c_str());
}

int Workspace::panels() const {
  const store::TSetting& s = data.settings[store::kSetPanels];
  // The two low bits, when the setting is on; for example, a value of 6 gives 2. Otherwise
  // kDefaultPanels.
  return s.on ? (s.value & 3) : kDefaultPanels;
}

void Workspace::setPanels(int bits) {
  // Turns the setting on and keeps only the two low bits; for example, 5 is stored as 1.
  data.settings[store::kSetPanels].on = 1;
  data.settings[store::kSetPanels].value = bits & 3;
}

}  // namespace vondrel::core
