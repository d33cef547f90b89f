// A few mails for the demo data folder, so that the mail view of the full
// edition has something to show: received ones (one unread, one in KOI8-R,
// one with an HTML body whose picture lives elsewhere, one with an
// attachment), sent ones, one written and held, one deleted. Interface
// (main) thread only.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mail/mail_store.h"
#include "util/status.h"

namespace vondrel::core {

// Writes the mails, their links and the attachment into dataFolder (which
// has no mail files yet), dated in the days before `today`, and fills
// `folderLists` (the Data file's mail folders) sorted by date.
util::Status MakeDemoMails(const std::string& dataFolder, double today,
                           std::array<std::vector<int32_t>, mail::kMailFolders>& folderLists);

}  // namespace vondrel::core
