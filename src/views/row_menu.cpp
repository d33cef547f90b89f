/*
 * Builds the right-button menu for a row from the engine's context: mode, row kind, column, and
 * flags about the record under the pointer. Tags are chosen per mode and column through
 * AddMenuButton. The owner's extra entries, a separator and Copy always end any menu that passes
 * the first checks. BuildRowMenu also updates RowState.hoveredText, which the final Copy entry
 * depends on.
 */
#include "views/row_menu.h"

#include "views/view_mode.h"

namespace vondrel::views {
namespace {

// An all-zero address counts as no address, and the host name is used instead.
bool HasAddress(const store::TNote& v) { return v.ip != std::array<uint8_t, 4>{}; }

// The size units other than the one in use.
void AddSizeUnits(RowMenu& m, const std::string& hovered, int64_t unit) {
  // The current unit is compared against 1, 1024 and 1048576, so only the other two units are
  // offered.
  if (unit != 1) AddMenuButton(m, kActUnitByte, hovered);
  if (unit != 1024) AddMenuButton(m, kActUnitKB, hovered);
  if (unit != 1048576) AddMenuButton(m, kActUnitMB, hovered);
}

// The two tags of `own`'s group other than `own` (first, first + 1, first + 2).
void AddOtherGroups(RowMenu& m, const std::string& hovered, int first, int own) {
  // Tags first, first + 1 and first + 2 map to groups 1..3. For example, first 25 with own 2 adds
  // tags 25 and 27.
  for (int g = 1; g <= 3; ++g)
    if (g != own) AddMenuButton(m, first + g - 1, hovered);
}

}  // namespace

// Joins the first `parts` bytes with dots, at most 4. For example, {10, 0, 0, 7} with 3 parts
// gives "10.0.0".
std::string AddressPrefix(const std::array<uint8_t, 4>& ip, int parts) {
  std::string out;
  for (int i = 0; i < parts && i < 4; ++i) {
    if (i) out += '.';
    out += std::to_string(ip[i]);
  }
  return out;
}

RowMenu BuildRowMenu(RowState& s, const RowMenuContext& c) {
  RowMenu m;
  // h refers to hoveredText, which is empty until it is set below. Every entry is built from h,
  // and the last one, Copy, is added only when h holds text, so Copy is left out when the pointer
  // is on a divider.
  s.hoveredText.clear();
  const bool mainMode = (c.mode >= 0 && c.mode <= kModeTrafficReports) || c.mode == kModeMoney;
  // Other modes and other row kinds get an empty menu, without owner entries or Copy.
  if (!mainMode || (c.rowKind != kRowItem && c.rowKind != kRowVisitorWithNote)) return m;
  const std::string& h = s.hoveredText;
  if (c.mode == kModeClients && c.folderButton && c.clientHasFolder) {
    AddMenuButton(m, 50, h);
    AddMenuButton(m, 51, h);
  }
  // In the log, a visitor-with-note row acts as column 1, whatever column the pointer is in.
  const int column = c.rowKind == kRowVisitorWithNote && c.mode == kModeLog ? 1 : c.column;
  if (!c.onDivider) s.hoveredText = c.cellText;

  switch (c.mode) {
    case kModeClients:
      if (!c.hasRecord || !c.inListPart) break;
      AddOtherGroups(m, h, 25, c.clientGroup);
      AddMenuButton(m, kActSeparator, h);
      AddMenuButton(m, 12, h);
      if (c.clientHasAddresses) {
        AddMenuButton(m, 13, h, c.whois1);
        AddMenuButton(m, 14, h, c.whois2);
      }
      AddMenuButton(m, kActSeparator, h);
      AddMenuButton(m, 46, h);
      if (c.historyEntries >= 2) {
        AddMenuButton(m, 47, h);
        AddMenuButton(m, 48, h);
      }
      AddMenuButton(m, 49, h);
      AddMenuButton(m, 37, h);
      if (!s.copiedClients.empty() && !c.copiedHasCurrent) AddMenuButton(m, 38, h);
      if (c.copiedMailWithoutClient) AddMenuButton(m, 34, h);
      AddMenuButton(m, kActSeparator, h);
      AddMenuButton(m, 18, h);
      break;
    case kModeOrders:
      if (!c.hasRecord || !c.inListPart) break;
      AddOtherGroups(m, h, 28, c.orderFolder);
      AddMenuButton(m, 18, h);
      break;
    case kModeLog:
      if (column == 1 && c.hasVisitor) {
        // A visitor linked to a client offers the client filter. One with a note offers to change
        // or delete the note and the note filter. Otherwise only adding a note is offered.
        if (s.linkedClient >= 0) {
          AddMenuButton(m, 12, h);
        } else if (s.linkedNote >= 0) {
          AddMenuButton(m, 2, h);
          AddMenuButton(m, 3, h);
          AddMenuButton(m, kActSeparator, h);
          AddMenuButton(m, 11, h);
        } else {
          AddMenuButton(m, 1, h);
        }
        AddMenuButton(m, kActSeparator, h);
        // With an address, three filters are offered on 2-, 3- and 4-part prefixes. Without one,
        // the host fills tag 10's suffix.
        if (HasAddress(s.visitorContext)) {
          AddMenuButton(m, kActIpFilter2, h, AddressPrefix(s.visitorContext.ip, 2));
          AddMenuButton(m, kActIpFilter3, h, AddressPrefix(s.visitorContext.ip, 3));
          AddMenuButton(m, kActIpFilter4, h, AddressPrefix(s.visitorContext.ip, 4));
        } else {
          AddMenuButton(m, kActIpFilter4, h, s.visitorContext.host);
        }
        AddMenuButton(m, kActSeparator, h);
        AddMenuButton(m, 13, h, c.whois1);
        AddMenuButton(m, 14, h, c.whois2);
      } else if (column == 2) {
        AddMenuButton(m, c.fullCountryNames ? 5 : 4, h);
      } else if (column == 5) {
        AddMenuButton(m, 53, h);
        // The table caption of tag 53 is replaced with the one matching the current status
        // display.
        m.back().caption = ActionCaption53(c.requestStatusShown);
      } else if (column == 6) {
        AddSizeUnits(m, h, c.sizeUnit);
      }
      break;
    case kModeTrafficReports:
      if (column == 3) AddSizeUnits(m, h, c.sizeUnit);
      break;
    case kModeMoney:
      if (column == 5) AddMenuButton(m, 52, h);
      break;
    default: break;
  }
  // Owner entries come after the mode's own entries and before the closing separator and Copy.
  m.insert(m.end(), c.ownerEntries.begin(), c.ownerEntries.end());
  AddMenuButton(m, kActSeparator, h);
  AddMenuButton(m, kActCopy, h);
  return m;
}

}  // namespace vondrel::views
