// Tests of the mail module: a MailStore over tables it owns, recording
// every save as (kind, index).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mail/mail_store.h"

namespace vondrel::mail::testing {

struct TestStore {
  std::vector<store::TMails> mails;
  std::vector<store::TLinks> links;
  std::vector<store::TAttachments> attachments;
  std::vector<store::TUsers> users;
  std::vector<store::TOrders> orders;
  std::vector<store::TDownloads> accounts;
  std::array<std::vector<int32_t>, kMailFolders> folderLists;
  std::vector<std::pair<int, int32_t>> saved;
  MailStore store{mails, links, attachments, users, orders, accounts, folderLists, {}, {}, {}, {}, {}};

  explicit TestStore(std::string dataFolder = {}, std::string tempFolder = {}) {
    store.dataFolder = std::move(dataFolder);
    store.tempFolder = std::move(tempFolder);
    store.save = [this](int kind, int32_t index) { saved.emplace_back(kind, index); };
  }
  bool WasSaved(int kind, int32_t index) const {
    for (const auto& s : saved) {
      if (s.first == kind && s.second == index) return true;
    }
    return false;
  }
};

}  // namespace vondrel::mail::testing
