/*
 * Paints the engine's current page onto a Canvas in one pass. The whole surface is cleared to
 * white and the area above the header row gets the form colour. Then each used page row, up to ten
 * beyond the visible ones, is drawn by its row kind: the site strip, the loading box under it, the
 * tab strip, headings, the column header, and item rows with their own backgrounds. All rows
 * except the strip rows and the box then have their cells drawn with icons, bars and fitted text.
 * The pointer's page row and column are computed once per Paint; link cells and heading buttons
 * under them are drawn in the link colour.
 */
#include "views/painter.h"

#include <algorithm>
#include <string>

#include "util/cp1251.h"
#include "util/lang.h"
#include "util/text.h"
#include "views/view_engine.h"

namespace vondrel::views {
namespace {

constexpr int kTextTop = 3;  // text 17 pixels above the row's bottom

// The click kinds drawn in the link colour while the pointer is over them: report rows, links, the
// range from attachment list to order, and mail headers.
bool IsLinkKind(int kind) {
  return kind == kClickReportRow || kind == kClickLink || (kind >= kClickAttachmentList && kind <= kClickOrder) ||
         kind == kClickMailHeader;
}

class PagePainter {
 public:
  PagePainter(const ViewEngine& e, Canvas& c)
      : e_(e), c_(c), col_(e.colours()), m_(e.Current()), mode_(e.currentMode), width_(e.surfaceWidth()) {}

  void Paint() {
    c_.FillRect(0, 0, width_, e_.surfaceHeight(), kColourWhite);
    const int headerTop = e_.GetStringPosition(kRowHeader);
    // Only when the header row sits below the top does the strip area above it get the form
    // colour.
    if (headerTop > 0) c_.FillRect(0, 0, width_, headerTop, col_[kColForm]);
    // 1-based, matching the row numbers passed to Cells; a pointer at 2 * kRowHeight + 5 gives row
    // 3. With no pointer both values are -1, which matches no row or column.
    pointerRow_ = e_.pointerY >= 0 ? e_.pointerY / kRowHeight + 1 : -1;
    pointerColumn_ = e_.pointerX >= 0 ? e_.GetXYDataS(e_.pointerX, e_.pointerY).column : -1;
    const int rows = std::min(e_.page.used, e_.visibleRows() + 10);
    // An item's background is kept here so that, in the log mode, its continuation rows (empty
    // first cell) get the same fill.
    int32_t carried = -1;  // log mode: an item's background over its continuation lines
    for (int i = 0; i < rows; ++i) {
      const TDataS& row = e_.page.rows[i];
      const int top = i * kRowHeight;
      switch (row.rowKind) {
        // Strip rows and the loading box draw themselves completely, so the cell pass is skipped
        // for them.
        case kRowSiteStrip: SiteStrip(top); continue;
        case kRowUnderSiteStrip: LoadingBox(top); continue;
        case kRowTabStrip: TabStrip(top); continue;
        case kRowHeading:
          c_.FillRect(0, top, width_, kRowHeight, col_[kColHeader]);
          c_.DrawText(5, top + kTextTop, row.cells[0].text, Colour(row.cells[0]), TextStyle::Bold);
          HeadingButtons(row, i + 1, top);
          // A heading ends any carried log background.
          carried = -1;
          continue;
        case kRowHeader:
          c_.FillRect(0, top, width_, kRowHeight, col_[kColHeader]);
          // A thin line at each border shows where a column can be grabbed.
          for (int c = 0; c + 1 < m_.columnCount; ++c)
            c_.FillRect(m_.Right(c) - 1, top + 3, 1, kRowHeight - 6, col_[kColMenu]);
          break;
        case kRowGroupHeading:
        case kRowDayHeading: c_.FillRect(0, top, width_, kRowHeight, col_[kColHeader]); break;
        case kRowSubHeading: c_.FillRect(0, top, width_, kRowHeight, col_[kColEvenRow]); break;
        default: {
          const int32_t bg = ItemBackground(i, carried);
          if (bg >= 0) c_.FillRect(0, top, width_, kRowHeight, bg);
          break;
        }
      }
      // Any other row kind, such as a header or group heading, also breaks the carry before its
      // cells are drawn.
      if (row.rowKind != kRowItem && row.rowKind != kRowVisitorWithNote) carried = -1;
      Cells(row, i + 1, top);
    }
  }

 private:
  int32_t Colour(const TStringX& cell) const { return cell.textColour ? cell.textColour : kColourBlack; }

  // The background of item row `index`, -1 for the surface's own.
  int32_t ItemBackground(int index, int32_t& carried) const {
    const TDataS& row = e_.page.rows[index];
    const int rowNo = index + 1;
    // Rows below the list belong to the detail pane. Only in modes up to the traffic reports is
    // the pane row under the pointer highlighted; otherwise it keeps the surface's own colour.
    if (rowNo > m_.listRows) {
      const bool pane = mode_ <= kModeTrafficReports;
      return pane && rowNo == pointerRow_ ? col_[kColDetailRow] : -1;
    }
    // A continuation row takes the carried background in the log mode and leaves carried
    // unchanged.
    if (row.cells[0].Empty()) return mode_ == kModeLog ? carried : -1;
    // Odd items are white and even items get the even-row colour; item 3 is white and item 4
    // tinted.
    int32_t bg = row.itemNumber % 2 == 1 ? kColourWhite : col_[kColEvenRow];
    // The row right after a visitor row that has a note gets the note colour.
    if (index > 0 && e_.page.rows[index - 1].rowKind == kRowVisitorWithNote) bg = col_[kColLogsNote];
    // The cursor's colour wins over everything else; the >= 1 test keeps rows numbered 0 or below
    // from matching. Marking is not shown in the log and traffic report modes.
    if (row.itemNumber == m_.currentItem && row.itemNumber >= 1)
      bg = col_[kColActive];
    else if (mode_ != kModeLog && mode_ != kModeTrafficReports &&
             std::find(e_.markedItems.begin(), e_.markedItems.end(), row.itemNumber) != e_.markedItems.end())
      bg = col_[kColSelect];
    carried = bg;
    return bg;
  }

  // A cell with its own width uses its own span, otherwise its column's span; a cell past the
  // column count with no span of its own is skipped.
  void Cells(const TDataS& row, int rowNo, int top) {
    const bool heading = row.rowKind == kRowGroupHeading || row.rowKind == kRowSubHeading ||
                         row.rowKind == kRowDayHeading;
    const TextStyle style = row.emphasised || heading ? TextStyle::Bold : TextStyle::Normal;
    for (int c = 0; c < kMaxColumns; ++c) {
      const TStringX& cell = row.cells[c];
      int left, width, type = kColumnText, numberWidth = 0;
      if (cell.width > 0) {
        left = cell.left;
        width = cell.width;
      } else if (c < m_.columnCount) {
        left = m_.columns[c].left;
        width = m_.columns[c].width;
      } else {
        continue;
      }
      if (c < m_.columnCount) {
        type = m_.columns[c].columnType;
        numberWidth = m_.columns[c].numberWidth;
      }
      // On the header row a bar column shows its title as plain text.
      if (row.rowKind == kRowHeader && type == kColumnBar) type = kColumnText;
      // Empty cells are skipped, except in bar columns, where the bar is still drawn from
      // barValue.
      if (cell.Empty() && type != kColumnBar) continue;
      if (cell.backColour) {
        const int x0 = left - 2;
        // The fill starts 2 px left of the span; a span that ends within 5 px of the right edge is
        // filled to the edge.
        const int x1 = left + width >= width_ - 5 ? width_ : left + width;
        c_.FillRect(x0, top, x1 - x0, kRowHeight, cell.backColour);
      }
      int iconShift = 0;
      // Left-aligned text is moved past the icons: kIconSize + 4 for one, plus kIconSize + 2 for a
      // second.
      if (cell.icon >= 0) {
        c_.DrawIcon(left + 2, top + 2, cell.icon);
        iconShift = kIconSize + 4;
        if (cell.secondIcon >= 0) {
          c_.DrawIcon(left + 2 + kIconSize + 2, top + 2, cell.secondIcon);
          iconShift += kIconSize + 2;
        }
      }
      int32_t colour = Colour(cell);
      // pointerColumn_ is 1-based, hence c + 1.
      if (IsLinkKind(cell.clickKind) && rowNo == pointerRow_ && c + 1 == pointerColumn_) colour = kColourLink;
      if (type == kColumnBar && row.rowKind != kRowHeader) {
        Bar(cell, left, width, numberWidth, top, colour, style);
        continue;
      }
      if (cell.text.empty()) continue;
      // Number columns are always right-aligned; in the header a centred cell stays centred.
      int align = type == kColumnNumber ? kAlignRight : cell.alignment;
      if (row.rowKind == kRowHeader && cell.alignment == kAlignCentre) align = kAlignCentre;
      // The first column's text starts 5 px in.
      const int lead = (c == 0 ? 5 : 0) + (align == kAlignLeft ? iconShift : 0);
      Text(cell.text, left, width, lead, align, top, colour, style);
    }
  }

  // The clickable cells with a span of their own on a heading row (the mail
  // view's display switch), drawn as links.
  void HeadingButtons(const TDataS& row, int rowNo, int top) {
    // Cell 0 holds the heading text, already drawn by Paint, so the buttons start at cell 1.
    for (int c = 1; c < kMaxColumns; ++c) {
      const TStringX& cell = row.cells[c];
      if (cell.width <= 0 || cell.text.empty() || cell.clickKind == kClickNone) continue;
      const bool hovered = rowNo == pointerRow_ && c + 1 == pointerColumn_;
      Text(cell.text, cell.left, cell.width, 0, cell.alignment, top, hovered ? kColourLink : Colour(cell),
           TextStyle::Normal);
    }
  }

  // Draws `text` cut to the room of its span.
  void Text(const std::string& text, int left, int width, int lead, int align, int top, int32_t colour,
            TextStyle style) {
    // The fitted text gets the span minus lead and a 5 px margin, never below zero; a negative
    // fitted width means it must be measured here.
    const int room = std::max(0, width - lead - 5);
    FittedText f = FitText(e_.metrics, text, room, style, mode_);
    const int tw = f.width >= 0 ? f.width : TextWidth(e_.metrics, f.shown, style);
    int x = left + lead;
    // Width 100 with text 40 wide gives left + 27 when centred and left + 55 when right-aligned.
    if (align == kAlignCentre)
      x = left + (width - tw) / 2 - 3;
    else if (align == kAlignRight)
      x = left + width - tw - 5;
    c_.DrawText(x, top + kTextTop, f.shown, colour, style);
  }

  // A bar column: the number right-aligned in its area, then the bar.
  void Bar(const TStringX& cell, int left, int width, int numberWidth, int top, int32_t colour, TextStyle style) {
    // With less than 15 px left for the bar, only the number is drawn, right-aligned over the
    // whole span.
    numberWidth = std::clamp(numberWidth, 0, width);
    if (width - numberWidth < 15) {
      if (!cell.text.empty()) Text(cell.text, left, width, 0, kAlignRight, top, colour, style);
      return;
    }
    if (!cell.text.empty()) Text(cell.text, left, numberWidth, 0, kAlignRight, top, colour, style);
    const int barX = left + numberWidth + 8;
    // The bar's room is the span minus the number area, an 8 px gap and 16 px. barValue is in
    // thousandths of that room: width 200, numberWidth 60 and barValue 500 give room 116 and a bar
    // 58 px long. The 64-bit product cannot overflow, and the clamp keeps the bar inside its room.
    const int free = std::max(0, width - numberWidth - 8 - 16);
    const int length = static_cast<int>(std::clamp<int64_t>(int64_t{cell.barValue} * free / 1000, 0, free));
    if (length > 0) c_.FillRect(barX, top + 2, length, 17, col_[kColReportBar]);
    // A negative percent means no percentage is drawn.
    if (cell.percent >= 0)
      c_.DrawText(barX + 3, top + kTextTop, std::to_string(cell.percent) + "%", kColourBlack, TextStyle::Normal);
  }

  // The current mode's tabs sit side by side from x 0, each tabWidth wide, with a divider at each
  // tab's right edge. The current tab gets the header colour, and a hovered tab other than the
  // current one gets the hover colour.
  void TabStrip(int top) {
    const THeadData& strip = e_.StripOf(mode_);
    c_.FillRect(0, top, width_, kRowHeight, col_[kColForm]);
    const int tw = strip.tabWidth;
    for (int i = 0; i < strip.Visible(); ++i) {
      const THeadEntry& entry = strip.entries[i];
      const int x = i * tw;
      const bool current = i == m_.currentTab;
      if (current) c_.FillRect(x, top, tw, kRowHeight, col_[kColHeader]);
      c_.FillRect(x + tw - 1, top + 3, 1, kRowHeight - 6, kColourStripFrame);
      int tx = x + 6;
      if (strip.valueIsIcon && entry.value >= 0) {
        c_.DrawIcon(x + 4, top + 2, entry.value);
        tx += kIconSize + 2;
      }
      const int32_t colour = !current && i == e_.hoveredStripEntry ? kColourHoverTab : kColourBlack;
      // The text gets the room between its start (after any icon) and 4 px before the tab's right
      // edge.
      const FittedText f = FitText(e_.metrics, entry.displayName, x + tw - tx - 4, TextStyle::Normal, mode_);
      c_.DrawText(tx, top + kTextTop, f.shown, colour, TextStyle::Normal);
    }
  }

  void SiteStrip(int top) {
    const THeadData& strip = e_.siteStrip;
    c_.FillRect(0, top, width_, kRowHeight, col_[kColForm]);
    const int tw = strip.tabWidth;
    for (int i = 0; i < strip.Visible(); ++i) {
      const THeadEntry& entry = strip.entries[i];
      const int x = i * tw;
      const bool current = i == e_.currentSiteEntry;
      if (current) c_.FillRect(x, top, tw, kRowHeight, col_[kColHeader]);
      FrameRect(c_, x, top + 1, tw, kRowHeight - 1, kColourStripFrame);
      int32_t colour = kColourBlack;
      if (!current && i == e_.hoveredSiteEntry) colour = kColourHoverTab;
      // The entry named "Filter" is greyed while filterResult is false, and every entry is drawn
      // lighter while log data are read.
      if (entry.name == "Filter" && !e_.filterResult) colour = kColourGreyTab;
      if (e_.logReading) colour = util::AddLight(colour);
      const FittedText f = FitText(e_.metrics, entry.displayName, tw - 10, TextStyle::Normal, mode_);
      c_.DrawText(x + 5, top + kTextTop, f.shown, colour, TextStyle::Normal);
    }
  }

  // While log data are read: the box under the current site's entry.
  void LoadingBox(int top) {
    if (!e_.logReading) return;
    const int tw = e_.siteStrip.tabWidth;
    // With no current site entry (negative), the box sits under the first entry.
    const int x = std::max(0, e_.currentSiteEntry) * tw;
    c_.FillRect(x, top, tw, kRowHeight, kColourLoadingBox);
    FrameRect(c_, x, top, tw, kRowHeight, kColourBlack);
    const std::string text = util::chooseText(RU("Загрузка..."), "Loading...");  // a copy: the English text is a temporary
    const int w = TextWidth(e_.metrics, text, TextStyle::Normal);
    c_.DrawText(x + (tw - w) / 2, top + kTextTop, text, kColourBlack, TextStyle::Normal);
  }

  const ViewEngine& e_;
  Canvas& c_;
  const Colours& col_;
  const TViewMode& m_;
  const int mode_;
  const int width_;
  int pointerRow_ = -1;
  int pointerColumn_ = -1;
};

}  // namespace

// A fresh painter per call, so the pointer's row and column are recomputed for every paint.
void PaintPage(const ViewEngine& engine, Canvas& canvas) { PagePainter(engine, canvas).Paint(); }

}  // namespace vondrel::views
