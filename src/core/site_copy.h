// A worker's own copy of one site of the sites table, and the way its
// results come back: only to the slot the copy came from, and only while
// that slot still holds the same site (same name). Adding a site may move
// the whole table and editing rewrites its texts, so a worker never reads
// the table itself. Interface thread only.
#pragma once
#include <string>

#include "store/data_file.h"
#include "store/records.h"

namespace vondrel::core {

struct SiteCopy {
  int index = -1;         // slot in data.sites
  store::TAccounts site;  // the worker's record; its results are left here
};

// A copy of site `index`; index -1 (and an empty record) when it is no site in use.
SiteCopy CopySite(const store::ProgramData& data, int index);

// The table's record the copy was taken from; null when that site was
// deleted or renamed meanwhile (its results then belong to nobody).
store::TAccounts* SiteOfCopy(store::ProgramData& data, const SiteCopy& copy);

// Status-line note for results dropped because their site was renamed or deleted.
std::string DroppedResultsNote(const std::string& siteName);

}  // namespace vondrel::core
