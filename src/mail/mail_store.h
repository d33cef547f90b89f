// The mail client's tables as one unit for the mail operations: the tables
// the workspace owns (by reference), how a changed record reaches its file,
// the folder lists of the mail view (kept in the Data file) and the sizes of
// the attachment containers. Interface thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/kinds.h"
#include "store/records.h"

namespace vondrel::mail {

// The values of TMails::folder; kFolderFilter holds no mail, its tab lists
// a search result.
enum MailFolder : int {
  kFolderReceived = 0,
  kFolderSent = 1,
  kFolderCreated = 2,
  kFolderDeleted = 3,
  kFolderFilter = 4,
};
constexpr int kMailFolders = 5;

// Writes record `index` of block kind `kind` (store::kKindMail ...) to its
// file at once; empty while no record file is open (tests, the log edition).
using SaveRecord = std::function<void(int kind, int32_t index)>;

struct MailStore {
  std::vector<store::TMails>& mails;
  std::vector<store::TLinks>& links;
  std::vector<store::TAttachments>& attachments;
  std::vector<store::TUsers>& users;     // clients: their history names mails
  std::vector<store::TOrders>& orders;   // orders: their history names mails
  std::vector<store::TDownloads>& accounts;  // mail accounts of the Data file
  // Mail indexes per folder, in table order once UpdateMails ran, then by
  // date (SortMails); the Data file keeps them.
  std::array<std::vector<int32_t>, kMailFolders>& folderLists;
  std::string dataFolder;  // holds the attachment containers; ends with "/"
  std::string tempFolder;  // extracted attachments; ends with "/"
  SaveRecord save;
  // Current size of container N ("attachment<N>.dat"); -1 for one that a
  // pending write is about to create.
  std::vector<int64_t> containerSizes;
  // FormatLink(identity, 0) of every account with an address, in account order.
  std::vector<std::string> identitiesList;

  void Save(int kind, int32_t index) const {
    if (save) save(kind, index);
  }
};

// The mail tables owned together with their MailStore, for work on mail
// outside the workspace (the command line, tests, benchmarks, fuzzing). Not
// copyable: the store refers to the tables.
struct OwnedMailTables {
  OwnedMailTables() = default;
  OwnedMailTables(const OwnedMailTables&) = delete;
  OwnedMailTables& operator=(const OwnedMailTables&) = delete;

  std::vector<store::TMails> mails;
  std::vector<store::TLinks> links;
  std::vector<store::TAttachments> attachments;
  std::vector<store::TUsers> users;
  std::vector<store::TOrders> orders;
  std::vector<store::TDownloads> accounts;
  std::array<std::vector<int32_t>, kMailFolders> folderLists;
  MailStore store{mails, links, attachments, users, orders, accounts, folderLists, {}, {}, {}, {}, {}};
};

}  // namespace vondrel::mail
