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

struct TestStore : OwnedMailTables {
  std::vector<std::pair<int, int32_t>> saved;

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
