/*
 * Lets a worker run on its own copy of a site record. CopySite snapshots the record and its slot.
 * SiteOfCopy finds the table's record again only when that slot is still accepted and holds the
 * same name, and DroppedResultsNote words the status line when it is not found.
 */
#include "core/site_copy.h"

#include "logs/sites/site_edit.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::core {

SiteCopy CopySite(const store::ProgramData& data, int index) {
  SiteCopy c;
  // GetAccountNow decides whether the index is a site in use; otherwise the copy keeps index -1
  // and an empty record.
  if (logs::GetAccountNow(data, index) < 0) return c;
  c.index = index;
  c.site = data.sites[static_cast<size_t>(index)];
  return c;
}

store::TAccounts* SiteOfCopy(store::ProgramData& data, const SiteCopy& copy) {
  // The slot is checked again because the table may have shrunk, or the slot may have been
  // emptied, since the copy was made. The name comparison then catches a site that was renamed or
  // deleted.
  if (copy.index < 0 || logs::GetAccountNow(data, copy.index) < 0) return nullptr;
  store::TAccounts& s = data.sites[static_cast<size_t>(copy.index)];
  return s.name == copy.site.name ? &s : nullptr;
}

std::string DroppedResultsNote(const std::string& siteName) {
  return util::chooseText(RU("Сайт ") + siteName + RU(" изменен или удален: результаты не сохранены"),
                          "Site " + siteName + " was renamed or deleted: its results were dropped");
}

}  // namespace vondrel::core
