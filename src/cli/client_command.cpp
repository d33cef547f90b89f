// vondrel-cli client add --name NAME [...] | client list [--folder N] [--csv] | client show N
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "book/client_book.h"
#include "book/client_producer.h"
#include "cli/command.h"
#include "logs/classify/ip_address.h"
#include "mail/links.h"
#include "mail/mail_files.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "util/cp1251.h"
#include "util/dates.h"

namespace vondrel::cli {
namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] client add --name NAME [--email ADDR] [--city C] [--phone P]\n"
    "                                           [--company C] [--notes N]\n"
    "       vondrel-cli [--data DIR] client list [--folder N] [--csv]\n"
    "       vondrel-cli [--data DIR] client show N\n"
    "\n"
    "  add   creates a client as \"Создать Клиента\" does (the mails of ADDR are\n"
    "        attached to it) and prints its index.\n"
    "  list  the clients by last activity: index, date, state, name, e-mail, city,\n"
    "        phone, order, goods, sum. --folder N keeps one folder (0 all, 1 clients,\n"
    "        2 partners, 3 miscellaneous); --csv writes CSV with a header line.\n"
    "  show  the contact block, addresses and history of client N.\n";

store::BlockStoreOptions Options() {
  store::BlockStoreOptions o;
  o.startPause = std::chrono::milliseconds(0);  // no second writer to wait for: the lock is held
  return o;
}

// The client and mail tables of the data folder, with the client and order
// record files beside the mail files.
struct ClientFiles {
  // Both record files are built over tables inside mail, so mail is built first.
  explicit ClientFiles(const std::string& folder)
      : mail(folder),
        userFile(store::kKindUser, folder, store::MakeTable(mail.users), Options()),
        orderFile(store::kKindOrder, folder, store::MakeTable(mail.orders), Options()) {}
  // Reads every file; a damaged one is named on stderr and reads as empty.
  void Load() {
    // Damaged mail files are named, but reading goes on, so list and show work on what survived.
    for (const std::string& path : mail.Load())
      std::fprintf(stderr, "vondrel-cli: %s is damaged; nothing of it was read\n", path.c_str());
    userFile.LoadFileData();
    orderFile.LoadFileData();
  }
  mail::MailFiles mail;
  store::BlockStore userFile;
  store::BlockStore orderFile;
};

// The data folder opened for reading, its clients loaded into a book that
// follows the name-order setting.
struct ClientReader {
  explicit ClientReader(util::Ui& ui) : h(ui) {}
  // False after printing the error.
  bool Open(const Command& c) {
    // The folder is opened for reading only; nothing here writes.
    if (!OpenData(h, c, false)) return false;
    files = std::make_unique<ClientFiles>(h.dataFolder());
    files->Load();
    // The book is given the reader's own folder lists rather than the Data file's; List reads them
    // after UpdateUsers.
    book = std::make_unique<book::ClientBook>(files->mail.store, folders);
    book->lastNameFirst = h.data.settings[store::kSetLastNameFirst].on != 0;
    return true;
  }
  core::HeadlessData h;
  std::unique_ptr<ClientFiles> files;
  book::ClientFolders folders;
  std::unique_ptr<book::ClientBook> book;
};

// Texts are held in cp1251, so every text printed goes through U.
std::string U(const std::string& cp1251) { return util::Cp1251ToUtf8(cp1251); }

// Tabs and line breaks become spaces, so a field stays inside one tab-separated line.
std::string OneLine(std::string s) {
  for (char& ch : s)
    if (ch == '\r' || ch == '\n' || ch == '\t') ch = ' ';
  return s;
}

// Parses option and value pairs after "add" and opens the folder for writing, creating it if
// needed. It then creates the client with its e-mail through the book, fills the contact fields
// and saves the client and the Data file. The new index is printed.
int Add(const Command& c, util::Ui& ui) {
  struct Field {
    const char* option;
    int code;
    std::string value;
    bool given = false;
  } fields[] = {{"--name", store::kName, {}}, {"--city", store::kCity, {}}, {"--phone", store::kPhone, {}},
                {"--company", store::kCompany, {}}, {"--notes", store::kNotes, {}}};
  std::string email;
  for (size_t i = 1; i < c.args.size(); ++i) {
    const std::string& a = c.args[i];
    // Every option takes a value; "add --name" with nothing after it fails here.
    if (i + 1 >= c.args.size()) return UsageError(a + " needs a value", kUsage);
    const std::string& v = c.args[++i];
    // --email has no field entry of its own; a repeated option keeps its last value.
    bool known = a == "--email";
    if (known) email = util::Utf8ToCp1251(v);
    for (Field& f : fields) {
      if (a != f.option) continue;
      f.value = util::Utf8ToCp1251(v);
      f.given = known = true;
    }
    if (!known) return UsageError("unknown option \"" + a + "\"", kUsage);
  }
  // fields[0] is --name, and an empty name counts as missing.
  if (!fields[0].given || fields[0].value.empty()) return UsageError("client add needs --name NAME", kUsage);
  core::HeadlessData h(ui);
  if (!OpenData(h, c, true, true)) return kFailed;
  ClientFiles f(h.dataFolder());
  f.Load();
  // Only the user record file is started for appending; the order file stays as it was read.
  if (!f.mail.Open() || !f.userFile.StartFileData()) return Fail("cannot open the client files in " + h.dataFolder());
  const mail::SaveRecord saveMail = f.mail.store.save;
  // User records go to the user file and other kinds to the mail files' own hook; the lambda
  // captures f by reference.
  f.mail.store.save = [&](int kind, int32_t index) {
    if (kind == store::kKindUser) f.userFile.SaveFileData(index);
    else saveMail(kind, index);
  };
  book::ClientBook book(f.mail.store, h.data.folderLists.clientFolders);
  // The returned index addresses mail.users directly below.
  const int32_t client = book.CreateUser(false, email, -1);
  // All five fields are written, and those not given are written as empty values.
  for (const Field& field : fields) f.mail.users[static_cast<size_t>(client)].data[field.code - 1] = field.value;
  book.Save(client);
  // The user file is closed before the Data file is saved.
  f.userFile.Close();
  // The Data file keeps the client folder lists.
  if (!SaveData(h)) return kFailed;
  std::printf("%d\n", client);
  return kDone;
}

int List(const Command& c, util::Ui& ui) {
  // --folder takes one digit from 0 to 3 that indexes the folder lists; without it all clients are
  // listed.
  int folder = book::kAllClients;
  bool csv = false;
  for (size_t i = 1; i < c.args.size(); ++i) {
    if (c.args[i] == "--csv") {
      csv = true;
    } else if (c.args[i] == "--folder" && i + 1 < c.args.size()) {
      const std::string& v = c.args[++i];
      if (v.size() != 1 || v[0] < '0' || v[0] > '3') return UsageError("--folder takes 0, 1, 2 or 3", kUsage);
      folder = v[0] - '0';
    } else {
      return UsageError("unknown option \"" + c.args[i] + "\"", kUsage);
    }
  }
  ClientReader r(ui);
  if (!r.Open(c)) return kFailed;
  book::ClientBook& book = *r.book;
  const book::ClientFolders& folders = r.folders;
  book.UpdateUsers();
  const book::ClientViewSources sources;
  if (csv) std::puts("index,date,group,state,name,company,email,city,address,phone,order,goods,sum,notes");
  // Clients come in the order the chosen folder list holds them.
  for (int32_t i : folders[static_cast<size_t>(folder)]) {
    const store::TUsers& u = *book.Get(i);
    const book::ClientRowTexts t = book::ClientRow(book, i, sources);
    if (csv) {
      // The columns follow the header: index, date and group as numbers, then the UTF-8 texts
      // quoted as needed, then the last order sum and the notes.
      std::string line = std::to_string(i) + "," + t.date + "," + std::to_string(u.group);
      for (const std::string& s : {t.state, book.GetName(i, false), u.data[store::kCompany - 1], t.emails, t.city,
                                   t.address, t.phone, t.order, t.goods})
        line += "," + CsvField(U(s));
      char sum[32];
      // %g gives, for example, 1500.5 or 0, with no grouping and no trailing zeros.
      std::snprintf(sum, sizeof sum, "%g", u.lastOrderSum);
      line += "," + std::string(sum) + "," + CsvField(U(t.notes));
      std::puts(line.c_str());
    } else {
      // Tab output has ten columns; name and goods are flattened to one line, and the sum is
      // printed as ClientRow made it.
      std::printf("%d\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", i, t.date.c_str(), U(t.state).c_str(),
                  U(OneLine(t.name)).c_str(), U(t.emails).c_str(), U(t.city).c_str(), U(t.phone).c_str(),
                  U(t.order).c_str(), U(OneLine(t.goods)).c_str(), t.sum.c_str());
    }
  }
  return kDone;
}

int Show(const Command& c, util::Ui& ui) {
  if (c.args.size() != 2) return UsageError("client show needs N", kUsage);
  ClientReader r(ui);
  if (!r.Open(c)) return kFailed;
  const book::ClientBook& book = *r.book;
  char* end = nullptr;
  const long n = std::strtol(c.args[1].c_str(), &end, 10);
  // args[1] must parse whole as a decimal from 0 to INT32_MAX, and Get must find that client; the
  // range is checked before the cast, so Get never sees a truncated value.
  if (c.args[1].empty() || *end != '\0' || n < 0 || n > INT32_MAX || !book.Get(static_cast<int32_t>(n))) {
    std::fprintf(stderr, "vondrel-cli: there is no client %s\n", c.args[1].c_str());
    return kFailed;
  }
  const int32_t client = static_cast<int32_t>(n);
  const store::TUsers& u = *book.Get(client);
  // Label i belongs to data field code i+1.
  static const char* const kLabels[store::kUserDataFields] = {
      "Name", "Company", "City", "Address", "Phone", "Order", "Payment", "Paid through", "Goods", "Waybill",
      "State", "Notes", "Site", "Company data", "First name", "Last name", "Region", "Zip"};
  std::printf("Client %d: %s\n", client, U(OneLine(book.GetName(client, false))).c_str());
  std::printf("Group: %d\nRegistered: %s\nLast activity: %s\n", u.group,
              util::FormatDateTime("dd.mm.yyyy hh:nn", u.registered).c_str(),
              util::FormatDateTime("dd.mm.yyyy hh:nn", u.lastActivity).c_str());
  for (int code = 1; code <= store::kUserDataFields; ++code) {
    const std::string& v = u.data[code - 1];
    // Empty fields are skipped.
    if (!v.empty()) std::printf("%s: %s\n", kLabels[code - 1], U(OneLine(v)).c_str());
  }
  std::puts("Addresses:");
  for (int32_t link : u.emails) std::printf("  %s\n", U(mail::FormatLink(book.mailStore(), link, 0)).c_str());
  for (int32_t ip : u.ips) std::printf("  IP %s\n", logs::IPToStr(static_cast<logs::IP>(ip), 4).c_str());
  for (const std::string& cookie : u.cookies) std::printf("  Cookie %s\n", U(cookie).c_str());
  std::puts("History:");
  for (const store::TMO& e : u.history)
    std::printf("  %s\tM: %d\tO: %d\t%s\t%s\n", util::FormatDateTime("dd.mm.yyyy hh:nn", e.when).c_str(), e.mailIndex,
                e.orderIndex, U(e.kind).c_str(), U(OneLine(e.text)).c_str());
  return kDone;
}

}  // namespace

// Dispatches on args[0]; help anywhere in the arguments wins over the subcommand.
int ClientCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (c.args.empty()) return UsageError("client needs add, list or show", kUsage);
  if (c.args[0] == "add") return Add(c, ui);
  if (c.args[0] == "list") return List(c, ui);
  if (c.args[0] == "show") return Show(c, ui);
  return UsageError("unknown client command \"" + c.args[0] + "\"", kUsage);
}

}  // namespace vondrel::cli
