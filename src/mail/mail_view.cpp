/*
 * Builds the rows of the mail-list mode for one page. SetTitles first fits the correspondent and
 * date titles to the folder tab and patches the header rows already on the page. Produce then adds
 * one row per visible item, turning each 1-based item into a mail index through RecordOf, and
 * FillRow fills those rows. The page is padded with blank rows up to the divider (listRows), and
 * the block for the mail that currentMail names is added below it. That block leaves viewerTop and
 * shownMail set for the owner's produced callback, and showHeaders survives only while the same
 * mail stays shown.
 */
#include "mail/mail_view.h"

#include <algorithm>

#include "mail/attachments.h"
#include "mail/links.h"
#include "mail/mail_table.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "views/view_mode.h"

namespace vondrel::mail {
namespace {

// Light tints of the header block: labels, values.
constexpr int32_t kLabelColour = 0xE6E6E1;  // (225, 230, 230)
constexpr int32_t kValueColour = 0xF0F0F0;  // (240, 240, 240)
constexpr int32_t kButtonColour = 0x8C3C1E;  // (30, 60, 140): the display switch

// Sent and created mails are headed by their recipients, other folders by their sender.
bool Outgoing(int folder) { return folder == kFolderSent || folder == kFolderCreated; }

// A label cell and the value cell after it, spanning the surface.
views::TDataS* AddLine(views::ViewPage& page, const std::string& label, int width) {
  // Returns nullptr when the page is full, and callers then skip the line. With width 1000 the
  // value cell spans 180 to 1000, 820 pixels wide. A width of 180 or less still gives a 1-pixel
  // value cell.
  views::TDataS* row = page.Add(views::kRowItem);
  if (!row) return nullptr;
  views::TStringX& l = row->cells[0];
  l.text = label;
  l.left = 0;
  l.width = kLabelWidth;
  l.backColour = kLabelColour;
  views::TStringX& v = row->cells[1];
  v.left = kLabelWidth;
  v.width = std::max(width - kLabelWidth, 1);
  v.backColour = kValueColour;
  return row;
}

}  // namespace

// Only the charset changes. The text comes back as given when the mail's charset is already
// windows-1251.
std::string DisplayText(const store::TMails& mail, const std::string& text) {
  return util::StrCode(text, mail.charset, util::kCharsetWindows1251);
}

// The mode is ignored. A tab outside the folder lists has no items.
int MailView::ItemCount(int, int tab) {
  if (tab < 0 || tab >= kMailFolders) return 0;
  return static_cast<int>(store_.folderLists[static_cast<size_t>(tab)].size());
}

// Items are 1-based, so item 1 reads list[0]. A list entry outside the mail table gives -1. A free
// slot is still returned, and FillRow then leaves its row blank.
int32_t MailView::RecordOf(int tab, int32_t item) const {
  if (tab < 0 || tab >= kMailFolders || item < 1) return -1;
  const std::vector<int32_t>& list = store_.folderLists[static_cast<size_t>(tab)];
  if (static_cast<size_t>(item) > list.size()) return -1;
  const int32_t record = list[static_cast<size_t>(item - 1)];
  return record >= 0 && static_cast<size_t>(record) < store_.mails.size() ? record : -1;
}

// Unlike RecordOf the result is 0-based. When a mail appears more than once, the first position
// counts.
int32_t MailView::PositionOf(int tab, int32_t mail) const {
  if (tab < 0 || tab >= kMailFolders) return -1;
  const std::vector<int32_t>& list = store_.folderLists[static_cast<size_t>(tab)];
  const auto it = std::find(list.begin(), list.end(), mail);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

// The titles are written to the mode's columns for the next build. They are also copied into every
// header row on the page, because those rows already hold the previous titles.
void MailView::SetTitles(views::TViewMode& view, views::ViewPage& page, int tab) const {
  const bool out = Outgoing(tab);
  view.columns[kColCorrespondent].title = out ? RU("Кому") : RU("От");
  view.columns[kColDate].title = out ? RU("Отправлено") : RU("Получено");
  // The header row was built from the titles before this producer ran.
  for (int i = 0; i < page.used; ++i)
    if (page.rows[static_cast<size_t>(i)].rowKind == views::kRowHeader) {
      views::TDataS& header = page.rows[static_cast<size_t>(i)];
      header.cells[kColCorrespondent].text = view.columns[kColCorrespondent].title;
      header.cells[kColDate].text = view.columns[kColDate].title;
    }
}

// `record` must be an index inside the mail table, which RecordOf ensures. rowRecord is set even
// for a free slot, whose row then stays otherwise empty.
void MailView::FillRow(views::TDataS& row, int32_t record, int tab) const {
  const store::TMails& m = store_.mails[static_cast<size_t>(record)];
  row.rowRecord = record;
  if (!m.inUse) return;
  row.emphasised = m.unread != 0;
  if (!m.attachmentList.empty()) row.cells[kColIcon].icon = kIconAttachment;

  views::TStringX& state = row.cells[kColState];
  // At most one state icon is shown. The held icon shows only in the created tab, then an answer
  // link, then the mass-mailing mark. A held mass mailing in the created tab therefore shows the
  // held icon with no click.
  if (tab == kFolderCreated && m.hold) {
    state.icon = kIconHeld;
    state.hint = RU("Пока не отправлять");
  } else if (m.replyMail >= 0) {
    state.icon = kIconAnswer;
    state.hint = RU("Перейти к ответу на это письмо");
    // The answer link bypasses Kind, so it stays clickable even when `handled` rejects it. The
    // link target replyMail is not checked against the table.
    state.clickKind = views::kClickAnswer;
    state.recordLink = m.replyMail;
  } else if (m.massMode != 0) {
    state.icon = kIconMassMailing;
    state.clickKind = Kind(views::kClickMassMailing);
    state.recordLink = record;
  }

  // A client or order cell is filled only when the index lies inside its table and names a record
  // in use. Otherwise the cell stays empty.
  if (m.client >= 0 && static_cast<size_t>(m.client) < store_.users.size() &&
      store_.users[static_cast<size_t>(m.client)].inUse) {
    views::TStringX& c = row.cells[kColClient];
    c.text = store_.users[static_cast<size_t>(m.client)].data[0];
    c.recordLink = m.client;
    c.clickKind = Kind(views::kClickClientName);
  }
  if (m.order >= 0 && static_cast<size_t>(m.order) < store_.orders.size() &&
      store_.orders[static_cast<size_t>(m.order)].inUse) {
    views::TStringX& o = row.cells[kColOrder];
    o.text = store_.orders[static_cast<size_t>(m.order)].data[5];
    o.recordLink = m.order;
    o.clickKind = Kind(views::kClickOrder);
  }

  views::TStringX& who = row.cells[kColCorrespondent];
  // The choice follows the mail's own folder, not the tab. A received or deleted mail names its
  // sender even when it is a mass mailing. Any other mass mailing shows its address count.
  if (m.folder == kFolderReceived || m.folder == kFolderDeleted)
    who.text = FormatLink(store_, m.fromLink, 0);
  else if (m.massMode != 0)
    who.text = RU("Рассылка (адресов: ") + std::to_string(m.massList.size()) + ")";
  else
    who.text = FormatLinks(store_, m.toLinks, 0);
  row.cells[kColSubject].text = SubjectText(m);
  row.cells[kColDate].text = util::FormatDateTime("dd.mm.yyyy hh:nn", m.date);
}

// The mode argument is ignored, and the folder comes from the view's current tab.
void MailView::Produce(int, views::TViewMode& view, views::ViewPage& page) {
  const int tab = view.currentTab;
  SetTitles(view, page, tab);
  // The list part ends at the divider; the header block and the viewer
  // need room below it.
  // Without a divider of its own (the mode's start value) the list takes
  // half the surface; a moved divider keeps 8 rows below it.
  const int minList = page.used + 1;
  if (view.listRows >= views::kPageRows) view.listRows = page.capacity / 2;
  view.listRows = std::clamp(view.listRows, minList, std::max(minList, page.capacity - 8));
  const int listEnd = view.listRows;
  // Items start after scrollTop, so the first built row is item scrollTop + 1. Only the items that
  // fit before the divider are built. An item that RecordOf rejects keeps its item number but no
  // content.
  for (int32_t item = view.scrollTop + 1; item <= view.itemCount && page.used < listEnd; ++item) {
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) break;
    row->itemNumber = item;
    const int32_t record = RecordOf(tab, item);
    if (record >= 0) FillRow(*row, record, tab);
  }
  // Blank rows fill the list part up to listEnd, so the mail block always starts on row listEnd +
  // 1, even for a short folder.
  while (page.used < listEnd && page.Add(views::kRowItem)) {
  }
  // A move to another mail, or to none, turns the display back to the body. The same mail keeps
  // the header display the user chose.
  const int32_t now = currentMail ? currentMail() : -1;
  if (now != shownMail) showHeaders = false;
  shownMail = now;
  ProduceShownMail(page);
  // Runs after the block is built, so the callback sees this build's viewerTop and shownMail.
  if (produced) produced();
}

// viewerTop is cleared first, so it stays -1 whenever the block is not finished. A shownMail
// outside the table is reset to -1 and adds no rows. The slot's inUse is not checked.
void MailView::ProduceShownMail(views::ViewPage& page) {
  viewerTop = -1;
  if (shownMail < 0 || static_cast<size_t>(shownMail) >= store_.mails.size()) {
    shownMail = -1;
    return;
  }
  const store::TMails& m = store_.mails[static_cast<size_t>(shownMail)];
  // Without a width function the value cells are laid out for 800 pixels.
  const int width = surfaceWidth_ ? surfaceWidth_() : 800;
  views::TDataS* heading = page.Add(views::kRowHeading);
  if (!heading) return;
  heading->rowRecord = shownMail;
  views::TStringX& title = heading->cells[0];
  title.text = RU("Письмо:");
  title.left = 0;
  title.width = kLabelWidth;
  views::TStringX& button = heading->cells[1];
  // The button names the display it switches to: the body while headers are shown, otherwise the
  // headers.
  button.text = showHeaders ? RU("Показать текст письма") : RU("Показать заголовок письма");
  button.left = kLabelWidth;
  button.width = 200;
  button.clickKind = views::kClickMailHeader;
  button.textColour = kButtonColour;
  button.recordLink = shownMail;

  // Every line of the block is tied to the shown mail through rowRecord. The lambda returns
  // nullptr once the page is full, and the callers then skip the line's extra cells.
  auto line = [&](const std::string& label, const std::string& value) -> views::TDataS* {
    views::TDataS* row = AddLine(page, label, width);
    if (row) {
      row->rowRecord = shownMail;
      row->cells[1].text = value;
    }
    return row;
  };
  line(RU("От:"), FormatLink(store_, m.fromLink, 0));
  if (m.massMode != 0) {
    if (views::TDataS* row = line(RU("Кому:"), RU("Рассылка (адресов: ") + std::to_string(m.massList.size()) + ")")) {
      row->cells[1].clickKind = Kind(views::kClickMassMailing);
      row->cells[1].recordLink = shownMail;
    }
  } else {
    line(RU("Кому:"), FormatLinks(store_, m.toLinks, 0));
  }
  // The copy and hidden-copy lines appear only when their lists are non-empty. The From, To and
  // Subject lines are always added.
  if (!m.ccLinks.empty()) line(RU("Копии:"), FormatLinks(store_, m.ccLinks, 0));
  if (!m.bccLinks.empty()) line(RU("Скрытые:"), FormatLinks(store_, m.bccLinks, 0));
  line(RU("Тема:"), SubjectText(m));
  if (!m.attachmentList.empty()) {
    if (views::TDataS* row = line(RU("Присоединенные файлы:"), AttachmentToStr(store_, m.attachmentList))) {
      views::TStringX& files = row->cells[1];
      files.clickKind = views::kClickAttachment;
      // The 6 pixels leave a margin inside the cell. On overflow the value cell gives up 25 pixels
      // to the button cell right after it: with width 1000 the files cell becomes 795 wide and the
      // button sits at 975.
      if (views::TextWidth(metrics_, files.text, views::TextStyle::Normal) > files.width - 6) {
        files.width = std::max(files.width - kAttachmentButtonWidth, 1);
        views::TStringX& more = row->cells[2];
        more.text = "...";
        more.left = files.left + files.width;
        more.width = kAttachmentButtonWidth;
        more.alignment = views::kAlignCentre;
        more.clickKind = Kind(views::kClickAttachmentList);
        more.recordLink = shownMail;
        // The button carries the attachment indexes one per line, each ended by CRLF.
        for (int32_t a : m.attachmentList) more.text2 += std::to_string(a) + "\r\n";
      }
    }
  }
  // The body viewer starts directly below the last row of the block.
  viewerTop = page.used * views::kRowHeight;
}

// Walks the shown mail's attachments in list order from the cell's left edge, adding each item's
// own measured width. Items that render as empty take no room. The result matches the drawn line
// when that line is the single items laid end to end. The cell's width is not consulted.
int32_t MailView::AttachmentAt(const views::TStringX& cell, int x) const {
  if (shownMail < 0 || static_cast<size_t>(shownMail) >= store_.mails.size()) return -1;
  const store::TMails& m = store_.mails[static_cast<size_t>(shownMail)];
  int left = cell.left;
  for (int32_t a : m.attachmentList) {
    const std::string item = AttachmentToStr(store_, {a});
    if (item.empty()) continue;
    // The item without its trailing space is the clickable "<...>".
    const int w = views::TextWidth(metrics_, item, views::TextStyle::Normal);
    const int inner = views::TextWidth(metrics_, std::string_view(item).substr(0, item.size() - 1),
                                       views::TextStyle::Normal);
    // Only the part before the item's last character is a hit. A point on that trailing character
    // falls between items and gives -1.
    if (x >= left && x < left + inner) return a;
    left += w;
  }
  return -1;
}

}  // namespace vondrel::mail
