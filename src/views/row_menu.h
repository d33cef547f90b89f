// Building the row-action menu of a right press from what the owners of the
// row tell about it. Interface-thread only.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "views/row_actions.h"
#include "views/row_state.h"
#include "views/view_mode.h"

namespace vondrel::views {

// What is known about the row under the right press. The owners of the
// modes fill the parts of their mode; the rest keep their defaults.
struct RowMenuContext {
  int mode = 0;
  int column = 1;            // 1-based
  int32_t rowKind = 0;
  bool onDivider = false;    // the divider row just below the list part
  bool inListPart = true;    // false: a history line below the list
  bool hasRecord = false;    // the row shows a mail, client, order ...
  std::string cellText;      // the text under the pointer (column 7 of the log: its link)
  // Log view.
  bool hasVisitor = false;   // visitorContext was filled
  bool fullCountryNames = false;
  bool requestStatusShown = false;
  std::string whois1, whois2;  // the two whois services' names
  // Clients view (list part).
  int clientGroup = 0;             // 1..3
  bool clientHasAddresses = false;
  bool clientHasFolder = false;
  bool folderButton = false;       // the press is on the client's folder button (kind 23)
  int historyEntries = 0;
  bool copiedHasCurrent = false;   // copiedClients holds the current client
  bool copiedMailWithoutClient = false;
  // Orders view.
  int orderFolder = 0;  // 1..3
  // The size unit in use (log and traffic views).
  int64_t sizeUnit = 1024;
  // Entries the row's owner builds itself (the mail view's), placed before
  // the closing separator and "Copy".
  RowMenu ownerEntries;
};

// The dotted text of the first `parts` numbers of an address ("212.107").
std::string AddressPrefix(const std::array<uint8_t, 4>& ip, int parts);

// The menu of a right press. Sets s.hoveredText from the context; expects
// s.visitorContext, s.linkedClient and s.linkedNote already set by the press.
// Mail-view entries and the history-line entries of the clients view belong
// to their owners, who pass them in c.ownerEntries.
RowMenu BuildRowMenu(RowState& s, const RowMenuContext& c);

}  // namespace vondrel::views
