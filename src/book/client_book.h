// The client book: the client table (TUsers, kind "User"), its folder lists
// and every change of a client, with the mails and orders that name clients.
// The tables are the workspace's, reached through the mail store. Every
// change of a record reaches its file at once. Interface thread.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mail/mail_store.h"
#include "store/records.h"

namespace vondrel::book {

// The folder lists of the client view: 0 every client in use, 1..3 the
// clients of groups 1..3, 4 the search result. The Data file keeps them.
using ClientFolders = std::array<std::vector<int32_t>, 5>;
enum ClientList : int { kAllClients = 0, kClientsGroup = 1, kPartnersGroup = 2, kMiscGroup = 3, kClientFilter = 4 };
constexpr uint8_t kNewClientGroup = kMiscGroup;
constexpr int32_t kUnknownTimeOffset = 1000;

// A yes/no question to the user; true for "Yes". Empty: every question is
// answered "Yes".
using AskFn = std::function<bool(const std::string& question)>;

// The order summary flags of GetOrderData.
enum OrderDataFlags : int { kOrderDataIndent = 2, kOrderDataOneLine = 4 };

class ClientBook {
 public:
  ClientBook(mail::MailStore& mail, ClientFolders& folders) : mail_(mail), folders_(folders) {}
  ClientBook(const ClientBook&) = delete;
  ClientBook& operator=(const ClientBook&) = delete;

  // CreateUser: a new client in the first free slot (or appended) with the
  // defaults, `addresses` parsed into its e-mail links, the mails of those
  // addresses attached (asked first when `mailIndex` >= 0) and, with
  // `copyParsed`, the contact block from parsedField. Saved; the lists rebuilt.
  int32_t CreateUser(bool copyParsed, std::string_view addresses, int32_t mailIndex, const AskFn& ask = {});
  // The attach step of CreateUser for a client that has e-mails: asks
  // first when `mailIndex` is not -1; every mail in use with no client whose
  // sender (received mails) or a recipient (others) is the client's first
  // address gets the client and a history entry. True when one was attached.
  bool AttachMailsOfAddress(int32_t client, std::string_view addresses, int32_t mailIndex, const AskFn& ask);
  // GetName: first and last name composed by the name-order setting, or the
  // stored name; "" for a negative index.
  std::string GetName(int32_t client, bool withComma) const;
  // ParseName: name, first and last name from one "First, Last" text.
  void ParseName(int32_t client, std::string_view text);
  // FindUserM: the first client in use with `address` among its e-mails,
  // ignoring case; -1 for none or an empty address.
  int32_t FindUserM(std::string_view address) const;
  // StrToIPU / StrToCookieU: adds a dotted IPv4 address (four parts, not 0)
  // or a cookie value unless present; true when added. Not saved.
  bool StrToIPU(int32_t client, std::string_view text);
  bool StrToCookieU(int32_t client, std::string_view text);
  // GetUserData / GetOrderData: the multi-line summaries of the hints,
  // lines separated by "\r".
  std::string GetUserData(int32_t client) const;
  std::string GetOrderData(int32_t order, int flags) const;
  // Appends a history entry, keeps the history sorted by time (stable),
  // points historyIndex at the last entry and saves the client.
  void AddHistory(int32_t client, const store::TMO& entry);
  // DeleteUser: frees the slot; with `askForMails` the client's mails may be
  // deleted too (one question); mails and mass-mail entries lose the client.
  void DeleteUser(int32_t client, bool askForMails, const AskFn& ask = {});
  // Merges `copied` clients into `target` (contact texts joined, addresses,
  // cookies, e-mails and history moved, mails re-linked), then deletes them.
  void MergeUsers(int32_t target, const std::vector<int32_t>& copied);
  // UpdateUsers: the folder lists from the table, then SortUsers (by
  // lastActivity, stable).
  void UpdateUsers();
  void SortUsers();

  // The client when in use, else nullptr.
  const store::TUsers* Get(int32_t client) const;
  store::TUsers* Mutable(int32_t client);
  // Writes the client to its file.
  void Save(int32_t client) const { mail_.Save(store::kKindUser, client); }
  const std::vector<store::TUsers>& users() const { return mail_.users; }
  ClientFolders& folders() { return folders_; }
  const ClientFolders& folders() const { return folders_; }
  mail::MailStore& mailStore() { return mail_; }
  const mail::MailStore& mailStore() const { return mail_; }

  // The name-order setting: last name first.
  bool lastNameFirst = false;
  // The client-folder setting ("Папки клиентов"); ends with "/".
  std::string clientFoldersRoot;
  // Text of code 1..18 of the parsed-order dictionary (order recognition).
  std::function<std::string(int code)> parsedField;
  // The country name of a country index (255: none -> "").
  std::function<std::string(uint8_t country)> countryName;
  // Called after mails changed through a client (attached, deleted, unlinked).
  std::function<void()> mailsChanged;

 private:
  mail::MailStore& mail_;
  ClientFolders& folders_;
};

// The e-mail links of an address-list text (ParseLink), without the items
// that name no address: what a client's `emails` take.
std::vector<int32_t> ParseClientAddresses(mail::MailStore& store, std::string_view text);

// The folder a client's files go to: `root` + the client's name made safe
// (no "..", separators or control characters; never empty) and, when that
// folder is taken by another client, a number appended. Never leaves `root`.
// "" when the client is not in use or no client-folder path is set.
std::string ClientFolderPath(const ClientBook& book, int32_t client);

}  // namespace vondrel::book
