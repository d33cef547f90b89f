/*
 * This code builds the log mode's page in two parts. The first is the list of visitors from the
 * scroll row downward: a day heading at the top and wherever the shown day changes, an optional
 * client or note line, then the visitor's own rows, with empty rows padding the list part to its
 * end. The second is the detailed log of the current item, one row per hit. An item maps to a
 * visitor directly on the log tab and through the filter entries on the filter tab; each visitor
 * is read by calling the cache's LoadIP and then current(). CursorMoved keeps the cursor's rows in
 * view, and dataBusy stops every read.
 */
#include "logs/view/log_view.h"

#include <algorithm>
#include <cmath>

#include "logs/classify/classify_tables.h"
#include "logs/classify/ip_address.h"
#include "logs/view/address_column.h"
#include "logs/view/log_view_text.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "views/colours.h"
#include "views/referer_last.h"

namespace vondrel::logs {
namespace {

using views::TDataS;
using views::TStringX;

// Red goes in the low byte. Rgb(180, 180, 180) is 180 | 180 << 8 | 180 << 16, the grey the tests
// compare against.
constexpr int32_t Rgb(int r, int g, int b) { return r | g << 8 | b << 16; }
constexpr int32_t kRobotGrey = Rgb(180, 180, 180);
constexpr int32_t kOpenedLink = Rgb(150, 150, 255);

// Columns of the log mode, 0-based.
enum LogColumn { kColIp, kColCountry, kColLogIn, kColTime, kColRequest, kColSize, kColReferer, kColAgent,
                 kColCookie, kColHost };

// "host  (phrase)" of a referer site.
std::string RefererSiteText(const TRefererSite& s) {
  // Host "google.com" with phrase "red car" gives "google.com  (red car)", with two spaces; an
  // empty phrase leaves the bare host.
  return s.phrase.empty() ? s.host : s.host + "  (" + s.phrase + ")";
}

// Robot, system and browser names joined by ", "; the text when all are empty.
std::string AgentText(const TVisitorUserAgent& u) {
  std::string out;
  // The names keep the order robot, system, browser. A system "Windows XP" with browser "Firefox"
  // gives "Windows XP, Firefox".
  for (const std::string* name : {&u.robot, &u.system, &u.browser}) {
    if (name->empty()) continue;
    if (!out.empty()) out += ", ";
    out += *name;
  }
  return out.empty() ? u.text : out;
}

// A referer without its scheme and "//" and without a final "/".
std::string ShortReferer(std::string_view r) {
  const size_t slashes = r.find("//");
  if (slashes != std::string_view::npos) r.remove_prefix(slashes + 2);
  if (r.ends_with('/')) r.remove_suffix(1);
  return std::string(r);
}

// A hit's time since the visitor's first time, as a fraction of a day: 1:02:05 is 3725 / 86400,
// about 0.0431.
double HitOffset(const TVisitorHit& h) { return (h.hours * 3600.0 + h.minutes * 60.0 + h.seconds) / 86400.0; }

}  // namespace

int LogView::ItemCount(int /*mode*/, int tab) {
  if (dataBusy && dataBusy()) return 0;  // a worker is replacing the month files
  if (tab != 0) return filterRows_;
  // The row count is clamped to fit the int item count.
  return s_.db ? static_cast<int>(std::min<int64_t>(s_.db->totalRows, INT32_MAX)) : 0;
}

bool LogView::FilterTab() const { return engine_.modes[views::kModeLog].currentTab != 0; }

int32_t LogView::GetLogVMax() const {
  if (dataBusy && dataBusy()) return -1;
  if (FilterTab()) return filterRows_ - 1;
  return s_.db ? static_cast<int32_t>(s_.db->totalRows) - 1 : -1;
}

int32_t LogView::LastItem() const {
  if (dataBusy && dataBusy()) return 0;
  // Items are 1-based, so the count of items is also the last item number.
  if (FilterTab()) return static_cast<int32_t>(filter_.size());
  return s_.db ? static_cast<int32_t>(s_.db->totalVisitors) : 0;
}

// The entries must be ordered by firstRow, because CreateDataSLog binary-searches them. `rows` is
// the filter list's total row count, which gives the filter tab's scroll range.
void LogView::SetFilter(std::vector<FilterEntry> entries, int32_t rows) {
  filter_ = std::move(entries);
  filterRows_ = rows;
}

int32_t LogView::Colour(int index) const {
  // With no program data every colour is 0.
  return s_.data ? s_.data->colours[static_cast<size_t>(index)] : 0;
}

bool LogView::Opened(const std::string& link) const {
  // An empty link, or no list of opened links, counts as not opened without calling
  // CheckRefererLast.
  return s_.referers && !link.empty() && views::CheckRefererLast(*s_.referers, true, {}, link);
}

int32_t LogView::RequestColour(uint8_t fileType, uint8_t notGet, uint16_t status) const {
  // Each later test overrides the earlier ones: an error status beats a non-GET request, which
  // beats the file type. A POST answered with 404 therefore takes the error colour.
  int32_t colour = 0;
  if (fileType == kFileTypePage) colour = Colour(views::kColLogsSite);
  if (fileType == kFileTypePicture) colour = Colour(views::kColLogsImage);
  if (notGet) colour = Colour(views::kColLogsPostHead);
  if (status >= 400) colour = Colour(views::kColLogsError);
  return colour;
}

// On the log tab, item n is global visitor n - 1 and its firstRow comes from the cache. On the
// filter tab, the entry supplies both the visitor and its row in the filtered list. The row count
// always comes from the cache, and only the address load is asked for.
bool LogView::VisitorOfItem(int32_t item, int32_t& visitor, int64_t& firstRow, int32_t& rows) {
  if (!s_.cache || item < 1) return false;
  if (FilterTab()) {
    if (static_cast<size_t>(item) > filter_.size()) return false;
    const FilterEntry& e = filter_[static_cast<size_t>(item - 1)];
    if (!s_.cache->LoadIP(e.visitor, kLoadAddress)) return false;
    visitor = e.visitor;
    firstRow = e.firstRow;
  } else {
    if (!s_.cache->LoadIP(item - 1, kLoadAddress)) return false;
    visitor = item - 1;
    firstRow = s_.cache->current().firstRow;
  }
  rows = s_.cache->current().rows;
  return true;
}

void LogView::CursorMoved(int32_t item) {
  int32_t visitor, rows;
  int64_t first;
  if (!VisitorOfItem(item, visitor, first, rows)) return;
  views::TViewMode& m = engine_.modes[views::kModeLog];
  // Room for the visitor's rows below a day heading and a client or note line.
  const int room = std::max(1, std::min(m.listRows, engine_.visibleRows()) - engine_.HeaderRows() - 2);
  int64_t top = m.scrollTop;
  // A visitor above the view is scrolled to its first row. One that ends below the view is
  // scrolled just enough to show its last row, but never past its first. Example: top 0, room 22,
  // first 30 and rows 5 give top = min(30, 13) = 13.
  if (first < top)
    top = first;
  else if (first + rows > top + room)
    top = std::min<int64_t>(first, first + rows - room);
  m.scrollTop = static_cast<int32_t>(top);
  if (engine_.currentMode == views::kModeLog) engine_.SavePosition();
  // Setting -1 makes the next CreateDataSLog2 reset the detailed log to its first hit.
  detailVisitor_ = -1;
}

void LogView::ForgetCursor() {
  // Filling with zeros clears the saved cursor of every tab, not only the current one.
  engine_.logCursor.fill(0);
  engine_.modes[views::kModeLog].currentItem = 0;
  detailVisitor_ = -1;
}

void LogView::Produce(int /*mode*/, views::TViewMode& view, views::ViewPage& page) {
  if (dataBusy && dataBusy()) return;
  // The list comes first because it pads up to listEnd; the detailed log is then appended after
  // it.
  CreateDataSLog(view, page);
  CreateDataSLog2(view, page);
}

void LogView::CreateDataSLog(views::TViewMode& view, views::ViewPage& page) {
  const int listEnd = std::min(view.listRows, page.capacity);
  if (s_.cache && s_.db && page.used < listEnd) {
    const bool filtered = view.currentTab != 0;
    int64_t pos = std::max(view.scrollTop, 0);
    // Past the last row (the scroll bar at its end) the last page shows.
    const int64_t lastRow = filtered ? filterRows_ - 1 : s_.db->totalRows - 1;
    // Only a scroll past the last row triggers this, for instance a scroll bar at its end. An
    // empty list, with lastRow -1, leaves pos unchanged.
    if (pos > lastRow && lastRow >= 0) pos = LastPageTop(listEnd - page.used, filtered);
    // The item that owns the scroll position.
    int64_t index = -1;
    if (filtered) {
      // upper_bound finds the first entry starting after pos, and the entry before it owns pos.
      // Example: with firstRows 0, 3 and 5 and pos 4, it lands on index 2, so index is 1. A pos
      // before every entry leaves index -1, and nothing is listed.
      const auto it = std::upper_bound(filter_.begin(), filter_.end(), pos,
                                       [](int64_t p, const FilterEntry& e) { return p < e.firstRow; });
      if (it != filter_.begin()) index = it - filter_.begin() - 1;
    } else {
      index = s_.cache->VisitorOfRow(pos);
    }
    const int64_t items = filtered ? static_cast<int64_t>(filter_.size()) : s_.db->totalVisitors;
    // firstShown forces the first heading, so this starting value is never compared.
    int64_t lastDay = INT64_MIN;
    bool firstShown = true;
    for (; index >= 0 && index < items && page.used < listEnd; ++index) {
      const int32_t number = filtered ? filter_[static_cast<size_t>(index)].visitor : static_cast<int32_t>(index);
      if (!s_.cache->LoadIP(number)) break;
      const CachedVisitor& c = s_.cache->current();
      const int64_t firstRow = filtered ? filter_[static_cast<size_t>(index)].firstRow : c.firstRow;
      // Only the first visitor can start partway through its rows. Example: firstRow 10, rowCount
      // 3 and pos 11 give offset 1, so rows 1 and 2 show.
      const int offset = firstShown ? static_cast<int>(std::clamp<int64_t>(pos - firstRow, 0, c.v.rowCount - 1)) : 0;
      const double shownTime = c.v.firstTime + timeCorrection;
      // The time correction can move a visitor to another day, so the day boundary is taken after
      // adding it.
      const auto day = static_cast<int64_t>(std::floor(shownTime));
      if (firstShown || day != lastDay) {
        TDataS* r = page.Add(views::kRowDayHeading);
        // A null Add means the page is full, which ends the list.
        if (!r) break;
        r->cells[kColIp].text = DayHeadingText(shownTime);
        r->cells[kColIp].width = engine_.surfaceWidth();  // the date is wider than the address column
        lastDay = day;
      }
      firstShown = false;
      const int32_t item = static_cast<int32_t>(index) + 1;
      // The client or note line shows only when the visitor is shown from its first row. A visitor
      // cut at the top gets only its day heading.
      if (offset == 0 && (c.client >= 0 || c.note >= 0) && page.used < listEnd) {
        TDataS* r = page.Add(views::kRowVisitorWithNote);
        r->itemNumber = item;  // a press on the line selects its visitor
        TStringX& cell = r->cells[kColIp];
        cell.left = 0;
        cell.width = engine_.surfaceWidth();
        // A client in use wins over a note. A missing or unused client falls through to the note.
        if (FillClientLine(cell, c)) {
          r->rowTexts[0] = kLinkedClient;
          r->rowRecord = c.client;
        } else if (c.note >= 0 && s_.notes && static_cast<size_t>(c.note) < s_.notes->size()) {
          r->rowTexts[0] = kLinkedNote;
          r->rowRecord = c.note;
          cell.text = (*s_.notes)[static_cast<size_t>(c.note)].text;
        }
      }
      // Only the row at the start offset carries the address and times, via the first flag.
      for (int k = offset; k < c.v.rowCount && page.used < listEnd; ++k)
        FillVisitorRow(*page.Add(views::kRowItem), c, k, k == offset, item);
    }
  }
  while (page.used < listEnd) page.Add(views::kRowItem);
}

bool LogView::FillClientLine(TStringX& cell, const CachedVisitor& c) const {
  // False for no client, no client list, an index past the list, or a client no longer in use. Any
  // of these lets the caller show the note instead.
  if (c.client < 0 || !s_.users || static_cast<size_t>(c.client) >= s_.users->size()) return false;
  const store::TUsers& u = (*s_.users)[static_cast<size_t>(c.client)];
  if (!u.inUse) return false;
  const ClientTexts* t = s_.clientTexts;
  // Without a name function, the client's first stored text is shown.
  cell.text = t && t->name ? t->name(c.client) : u.data[0];
  if (c.cookieMatch) cell.text += " (Cookie)";
  if (t && t->summary) cell.hint = t->summary(c.client);
  if (t && t->queued && t->queued(c.client)) cell.icon = kIconClientQueued;
  return true;
}

int64_t LogView::LastPageTop(int room, bool filtered) {
  // The walk runs backward from the last item, adding each visitor's rows, its client or note
  // line, and a heading wherever its day differs from the visitor after it. The last visitor is
  // always taken, even if it alone overflows. Example with room 10: a last visitor of 4 rows uses
  // 5; a same-day one of 3 rows brings 8; an earlier-day one of 2 rows needs 3 more, making 11, so
  // the walk stops there.
  const int64_t items = filtered ? static_cast<int64_t>(filter_.size()) : s_.db->totalVisitors;
  int64_t top = -1;
  int used = 1;  // the day heading of the first visitor shown
  int64_t laterDay = 0;
  for (int64_t index = items - 1; index >= 0; --index) {
    const int32_t number = filtered ? filter_[static_cast<size_t>(index)].visitor : static_cast<int32_t>(index);
    if (!s_.cache->LoadIP(number)) break;
    const CachedVisitor& c = s_.cache->current();
    const auto day = static_cast<int64_t>(std::floor(c.v.firstTime + timeCorrection));
    int need = c.v.rowCount + (c.client >= 0 || c.note >= 0 ? 1 : 0);
    if (top >= 0 && day != laterDay) ++need;  // the visitor after it gets its own day heading
    if (top >= 0 && used + need > room) break;
    used += need;
    top = filtered ? filter_[static_cast<size_t>(index)].firstRow : c.firstRow;
    laterDay = day;
  }
  // If even the last visitor cannot be loaded, top stays -1 and the list starts at row 0.
  return std::max<int64_t>(top, 0);
}

void LogView::FillVisitorRow(TDataS& row, const CachedVisitor& c, int r, bool first, int32_t item) {
  const TVisitor& v = c.v;
  const auto at = static_cast<size_t>(r);
  // One robot agent greys every non-empty cell of every row of the visitor. The greying applies
  // only while the option is on.
  const bool grey = s_.data && s_.data->settings[store::kSetBotsGray].on &&
                    std::any_of(v.userAgents.begin(), v.userAgents.end(),
                                [](const TVisitorUserAgent& u) { return !u.robot.empty(); });
  // Row r otherwise shows the r-th page, referer site and user agent, each only where it exists.
  if (first) {
    row.itemNumber = item;
    row.rowRecord = c.number;
    const IP ip = IPFromBytes(v.ip);
    TStringX& address = row.cells[kColIp];
    address.text = IPToStr2(ip, 4, v.host);
    // With a zero address, the shown text is passed to FitAddressColumn.
    if (ip == 0) FitAddressColumn(engine_.modes[views::kModeLog], engine_.metrics, address.text);
    if (s_.countries) {
      const uint8_t country = HostToCountry(*s_.countries, ip, v.host);
      // A country index outside the table leaves both country cells empty.
      if (country < s_.countries->countries.size()) {
        row.cells[kColCountry].text = s_.countries->countries[country].code;
        row.cells[kColCountry].hint = s_.countries->countries[country].name;
      }
    }
    row.cells[kColLogIn].text = TimeOfDayText(v.firstTime + timeCorrection);
    row.cells[kColTime].text = DurationText(v.durationHours, v.durationMinutes, v.durationSeconds);
    row.cells[kColCookie].text = v.cookie;
    row.cells[kColHost].text = v.host;
    // The cookie and host have no column of their own on the screen.
    address.hint = address.text;
    if (!v.cookie.empty()) address.hint += "\rCookie: " + v.cookie;
    if (!v.host.empty() && ip != 0) address.hint += "\rHost: " + v.host;
  }
  if (at < v.pages.size()) {
    const TVisitorPage& p = v.pages[at];
    row.cells[kColRequest].text = p.text;
    row.cells[kColRequest].textColour = RequestColour(p.fileType, p.notGet, p.status);
    row.cells[kColSize].text = LogSizeText(p.totalBytes);
  }
  if (at < v.refererSites.size()) {
    const TRefererSite& s = v.refererSites[at];
    TStringX& cell = row.cells[kColReferer];
    cell.text = RefererSiteText(s);
    cell.text2 = s.referer;
    cell.hint = s.referer;
    cell.clickKind = views::kClickLink;
    if (Opened(s.referer)) cell.textColour = kOpenedLink;
  }
  if (at < v.userAgents.size()) {
    row.cells[kColAgent].text = AgentText(v.userAgents[at]);
    row.cells[kColAgent].hint = v.userAgents[at].text;
  }
  if (grey)
    for (TStringX& cell : row.cells)
      if (!cell.text.empty()) cell.textColour = kRobotGrey;
}

void LogView::CreateDataSLog2(views::TViewMode& view, views::ViewPage& page) {
  // The heading is added even when no item is selected, and a full page stops here.
  TDataS* heading = page.Add(views::kRowHeading);
  if (!heading) return;
  heading->cells[kColIp].text = util::chooseText(RU("Детальный Лог:"), "Detailed Log:");
  int32_t visitor, rows;
  int64_t first;
  // VisitorOfItem loads only the address, so the visitor is loaded again with the default load
  // before its hits are read.
  if (!VisitorOfItem(view.currentItem, visitor, first, rows) || !s_.cache->LoadIP(visitor)) {
    engine_.scrollDetail.max = 0;
    return;
  }
  const TVisitor& v = s_.cache->current().v;
  // A newly selected visitor starts at its first hit. The same visitor keeps its scroll.
  if (visitor != detailVisitor_) {
    detailVisitor_ = visitor;
    engine_.detailTop = engine_.scrollDetail.position = 0;
  }
  // Example: 2 hits make max 1. detailTop is clamped into 0..max, so a stale position from a
  // longer visitor is harmless.
  engine_.scrollDetail.max = std::max(0, static_cast<int>(v.hits.size()) - 1);
  const size_t top = static_cast<size_t>(std::clamp(engine_.detailTop, 0, engine_.scrollDetail.max));
  for (size_t h = top; h < v.hits.size(); ++h) {
    TDataS* r = page.Add(views::kRowItem);
    if (!r) break;
    FillHitRow(*r, v, h, h == top);
  }
}

void LogView::FillHitRow(TDataS& row, const TVisitor& v, size_t hit, bool first) {
  const TVisitorHit& h = v.hits[hit];
  if (first) {
    const IP ip = IPFromBytes(v.ip);
    row.cells[kColIp].text = IPToStr2(ip, 4, v.host);
    if (ip == 0) FitAddressColumn(engine_.modes[views::kModeLog], engine_.metrics, row.cells[kColIp].text);
    if (s_.countries) {
      const uint8_t country = HostToCountry(*s_.countries, ip, v.host);
      if (country < s_.countries->countries.size()) row.cells[kColCountry].text = s_.countries->countries[country].code;
    }
    // The hit's time is the visitor's first time plus the hit's offset. An offset of 3725 s shows
    // 1:02:05 after the first time.
    row.cells[kColLogIn].text = TimeOfDayText(v.firstTime + HitOffset(h) + timeCorrection);
  }
  row.cells[kColTime].text = DurationText(h.hours, h.minutes, h.seconds);
  // Request, referer and agent indices are 1-based; 0 or a value past the list leaves the cell
  // empty.
  if (h.request >= 1 && h.request <= v.requests.size()) {
    const TVisitorRequest& q = v.requests[h.request - 1u];
    TStringX& cell = row.cells[kColRequest];
    cell.text = q.text;
    if (s_.data && s_.data->settings[store::kSetRequestStatus].on)
      cell.text += (q.text.empty() ? "(" : "  (") + std::to_string(h.status) + ")";
    cell.textColour = RequestColour(q.fileType, q.notGet, h.status);
    cell.hint = q.text;
  }
  row.cells[kColSize].text = LogSizeText(h.size);
  if (h.referer >= 1 && h.referer <= v.referers.size()) {
    const std::string& link = v.referers[h.referer - 1u].text;
    TStringX& cell = row.cells[kColReferer];
    cell.text = ShortReferer(link);
    cell.text2 = link;
    cell.hint = link;
    cell.clickKind = views::kClickLink;
    if (Opened(link)) cell.textColour = kOpenedLink;
  }
  if (h.userAgent >= 1 && h.userAgent <= v.userAgents.size())
    row.cells[kColAgent].text = v.userAgents[h.userAgent - 1u].text;
}

}  // namespace vondrel::logs
