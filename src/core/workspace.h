// Workspace: every table the main window owns, the folders, and the start,
// timer-step and close sequences of the program. No widgets: the shell calls
// FormCreate / Timer1Timer / FormClose and plugs its window work into the
// hooks. Interface thread only, except SetDeferredMessage.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "book/client_book.h"
#include "book/client_search.h"
#include "book/goods_book.h"
#include "book/mass/mass_list.h"
#include "book/order_actions/order_search.h"
#include "book/order_book.h"
#include "book/order_import/order_import.h"
#include "core/folders.h"
#include "core/passwords.h"
#include "core/placement.h"
#include "core/search.h"
#include "delivery/delivery.h"
#include "logs/classify/country.h"
#include "mail/compose_request.h"
#include "mail/mail_store.h"
#include "money/money_book.h"
#include "store/data_file.h"
#include "store/kinds.h"
#include "store/block_store.h"
#include "store/records.h"
#include "store/whole_file.h"
#include "util/ui.h"
#include "views/colour_list.h"

namespace vondrel::core {

// The steps RunCommand schedules and Timer1Timer runs: pendingCommand's
// values. Each step leaves pendingCommand one higher.
enum TimerStep : int {
  kStepEndOfStartUp = 1,     // style the forms, read the log data, ask for a site
  kStepRefreshView = 2,      // after a worker thread finished
  kStepDeferredMessage = 3,  // show deferredMessage
  kNoCommand = 100,          // nothing pending (start-up and closing)
};
// The panels shown when the settings keep no panel bits (store::kSetPanels).
constexpr int kDefaultPanels = 3;

// The window work of the sequences; every hook may be empty.
struct WorkspaceHooks {
  std::function<void()> closeMainWindow;   // start-up cannot continue
  std::function<void()> applyMainPlacement;  // after the Data file loaded
  std::function<void()> styleForms;        // step 1: tool bars, colours, font metrics
  std::function<void()> readLogData;       // step 1: re-read the current site's month files
  std::function<void()> createSite;        // step 1 without any site: the site dialog
  std::function<void()> refreshView;       // step 2
  std::function<void()> deleteWorkFiles;   // close: temporary work files
  // Opens the compose window on a prepared mail; empty without a window
  // (the command line), where callers put the mail into the outbox instead.
  std::function<void(const mail::ComposeRequest&)> openCompose;
  // "Отправить почту": starts the sending run (app/mail/mail_send_shell);
  // empty without a window.
  std::function<void()> sendMail;
};

class Workspace {
 public:
  Workspace(util::Ui& ui, ProgramEnvironment env);
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // --- Tables -----------------------------------------------------------
  // The Data file: sites, hosting profiles, mail accounts, companies,
  // settings, window placements, folders 1..8 (data.folders[0] is unused).
  store::ProgramData data;
  std::vector<store::TMoneys> moneys;          // kind 13
  std::vector<store::TNote> notes;             // kind 10
  std::vector<store::TRefererEntry> referers;  // kind 9
  // Block-framed kinds 0..8 and the Line and Price files: loaded (and the
  // block kinds opened for appending) at start-up in the full edition only.
  std::vector<store::TMails> mails;
  std::vector<store::TUsers> users;
  std::vector<store::TOrders> orders;
  std::vector<store::TLinks> links;
  std::vector<store::TAttachments> attachments;
  std::vector<store::TAffiliates> affiliates;
  std::vector<store::TAffiliates> offers;
  std::vector<store::TGoods2> goods2;
  std::vector<store::TGoods> goods;
  std::vector<store::TLines> lines;
  store::TPriceBook prices;

  // The mail operations' view of the tables above; its folders are set once
  // start-up has found them, its saver writes through the kind's append
  // stream (nothing while none is open: the log edition).
  mail::MailStore mailStore{mails, links, attachments, users, orders, data.mailAccounts,
                            data.folderLists.mailFolders, {}, {}, {}, {}, {}};
  // The goods and products over their tables; its saver is set with the
  // record files.
  book::GoodsBook goodsBook{goods, goods2, data.folderLists.goodsLists, data.colourLists[views::kGoodsTypes]};
  // The clients over the mail store's tables and the client folder lists.
  book::ClientBook clientBook{mailStore, data.folderLists.clientFolders};
  // The orders over the mail store's table, the companies, the client
  // states and the order folder lists; numbers come with the record files.
  book::OrderBook orderBook{clientBook, goodsBook, data.companies, data.colourLists[views::kClientStates],
                            data.folderLists.orderFolders};
  // Orders from registration-service mails and export files over the order
  // book and the affiliate and offer tables.
  book::OrderImport orderImport{orderBook, affiliates, offers};
  // Gives a filer of this workspace's tables the order recognition.
  void PrepareFiler(book::MailFiler& filer) { book::InstallOrderRecognition(filer, orderImport); }

  // The common search; each list registers its SearchTarget here.
  Search search{data.searchHistory};
  // The search of the client view, registered for mode 1.
  book::ClientSearch clientSearch{clientBook};
  // The search of the order view, registered for mode 2.
  book::OrderSearch orderSearch{orderBook};
  book::MassList massList;  // the main mass-mailing list and its history, kept for the run (not stored)
  // The country table of whoever loaded it (null: none); the client book
  // and its search read country names through it.
  const logs::CountryTable* countries = nullptr;

  // The nine folder paths, with a trailing "/" (index 0 is dataFolder, kept
  // in the registry; 1..8 are stored in the Data file).
  std::array<std::string, store::kFolderCount>& folders = data.folders;

  // --- Run state --------------------------------------------------------
  bool startAborted = false;
  bool previousRunUnclean = false;
  bool dataLoaded = false;       // the Data file loaded at start-up
  int pendingCommand = kNoCommand;
  int currentViewMode = 1;
  int currentSubView = 0;
  int currentSite = -1;          // index into data.sites, -1 none
  // Set by whoever changes these whole-file tables; FormClose saves them.
  // The money book saves its table after every change and clears the flag
  // once that succeeded.
  bool moneyChanged = false;
  bool refererChanged = false;
  bool noteChanged = false;
  bool linesChanged = false;   // full edition
  bool pricesChanged = false;  // full edition
  // The names of the companies in use, in table order (the "Создать Заказ"
  // list); UpdateCompany rebuilds it.
  std::vector<std::string> companyList;

  // The money book over `moneys` and the Data file's money folders; every
  // change is written to the Money file at once (SaveMoney).
  money::MoneyBook moneyBook{moneys, data.folderLists.moneyFolders};
  // What the money book reads of orders and goods; empty while this
  // edition loads neither (their owners set it when they load).
  money::MoneyLinks moneyLinks;
  // The tracking hosts, sites and tariffs of the delivery services
  // (Vondrel.ini), read at start-up.
  delivery::DeliverySettings deliverySettings;
  // The seller's WebMoney wallet named in the order-accepted mail: the value
  // "WebMoneyWallet" of Vondrel.ini, read at start-up ("" when not set).
  std::string webMoneyWallet;

  WorkspaceHooks hooks;
  // Post-processing of the loaded files that belongs to other modules
  // (intervals, column positions, referer texts); set before FormCreate.
  store::DataLoadHooks dataLoadHooks;
  // Replaces the whole-file store's pause between retries when set (tests).
  std::function<void(int seconds)> retryWait;
  // The options of the record files start-up opens. No pause after creating
  // a file: nine kinds would hold a first start for nine seconds.
  store::BlockStoreOptions blockOptions{.startPause = std::chrono::milliseconds(0)};
  util::Ui& ui() { return ui_; }
  const ProgramEnvironment& environment() const { return env_; }

  // --- Sequences --------------------------------------------------------
  // The main window's creation steps. False when start-up stopped
  // (startAborted is then set and nothing was written but what the folder
  // steps made).
  bool FormCreate();
  // Makes folder `index` usable, asking or telling through the Ui. False for
  // index 2 (and out-of-range indexes) and when the user gives up (then
  // startAborted is set and closeMainWindow has run).
  bool SetDirectory(int index);
  // Schedules step n: pendingCommand := n, then the Ui's one-shot timer.
  void RunCommand(int n);
  // The timer event: runs step pendingCommand once (1 end of start-up,
  // 2 refresh after a worker, 3 show the deferred message).
  void Timer1Timer();
  // Any thread: a message for step 3 to show.
  void SetDeferredMessage(const std::string& text);
  std::string deferredMessage();
  // The close sequence; the main window's state is recorded first. Nothing
  // happens when startAborted is set. Files that could not be written are
  // named, each with its reason, in one error message.
  void FormClose(const FormState& mainWindow);

  // Panel bits of the settings (bit 0 tool bar, bit 1 site list).
  int panels() const;
  void setPanels(int bits);
  // The whole-file store once FormCreate has found the data folder, else null.
  store::WholeFileStore* wholeFiles() { return store_.get(); }
  // A Data file existed at start-up but did not load; saving it would drop it.
  bool dataFileUnreadable() const { return dataFileUnreadable_; }
  // Writes the Money file now (whole-file save, the old file kept as ".res"
  // until the new one is on disk); clears moneyChanged on success. Fails
  // before FormCreate found the data folder, and when writing failed (the
  // status line then says so, with the reason).
  util::Status SaveMoney();
  // Writes the Data file now (an order counter must reach the disk before
  // its number is used). Fails before FormCreate found the data folder and
  // while a Data file that did not load waits to be set aside at exit.
  util::Status SaveDataNow();
  // Block kind 0..8 once start-up opened it (full edition), else null.
  store::BlockStore* blockStore(int kind);
  // Rebuilds companyList from data.companies.
  void UpdateCompany();
  // The client book follows the settings: the name order and the client
  // folders path. Start-up and the settings dialog's "Ok" call it.
  void ApplyClientSettings();
  // dataFolder + name.
  std::string DataPath(const std::string& name) const { return folders[dataFolder] + name; }

 private:
  bool LoadWhole(int kind);
  // Ok, or the documented save error naming the kind with the reason on
  // the line after it (for a message box).
  std::string SaveWhole(int kind);
  // Start-up: the files that loaded only partly are set aside and rewritten
  // with what was read; one message names where the originals went.
  void KeepDamagedFiles();
  // After the Data file loaded: passwords kept in the keyring come back; a
  // missing one is named on the status line.
  void FetchPasswords();
  // Full edition: the Line and Price files, then every block kind loaded,
  // compacted when needed and opened for appending. A damaged file is copied
  // aside before anything is appended to it; one that cannot be opened is
  // left alone and its records are not saved. Both go into
  // damagedLines_ / refusedLines_ for the one start-up message.
  void OpenRecordFiles();
  // Full edition, start-up steps 8 to 11.
  void StartMailAndBook();
  // Step 11: the folder lists of the client and order views (their owners
  // fill this in).
  void UpdateClientAndOrderLists();

  std::array<std::unique_ptr<store::BlockStore>, store::kBlockKinds> blocks_;
  bool recordFilesLoaded_ = false;  // Line and Price were loaded (full edition)
  std::string damagedLines_;  // "\n<file>: <where the original went>" per damaged file
  std::string refusedLines_;  // "\n<reason>" per record file that could not be opened

  util::Ui& ui_;
  ProgramEnvironment env_;
  PasswordKeeper passwords_;
  std::unique_ptr<store::WholeFileStore> store_;  // made once dataFolder is known
  bool dataFileUnreadable_ = false;  // a Data file existed but did not load
  std::mutex messageMu_;
  std::string deferredMessage_;
};

}  // namespace vondrel::core
