/*
 * Drives one list surface. Init builds the mode tables and tab strips, CreateDataSBegin switches
 * the current mode, and UpdateSMN counts items and restores the saved scroll and cursor.
 * CreateDataS then rebuilds the page: StartPage stacks the strips and the header, the scroll bars
 * are synced, and the mode's producer adds the rows. Saved positions live in ProgramData: a
 * (scrollTop, currentItem) pair per mode and tab for modes up to kModeSalesReports, and per-site
 * positions for the log and traffic reports; the log cursor per tab is kept in logCursor.
 * ReadLayout and WriteLayouts move row counts and widths between the mode records and ProgramData.
 */
#include "views/view_engine.h"

#include <algorithm>

#include "util/lang.h"
#include "views/column_fit.h"
#include "views/column_scale.h"
#include "views/painter.h"

namespace vondrel::views {
namespace {

// Dialog modes get no site strip, no tab strip of their own (noStrip_) and no fallback report
// producer.
bool IsDialogMode(int mode) { return (mode >= 6 && mode <= 11) || mode == kModeTemplates; }

}  // namespace

ViewEngine::ViewEngine(store::ProgramData& data) : data_(data) {
  // noStrip_ is set to show nothing, so HeaderRows and StartPage add no tab strip row for dialog
  // modes.
  noStrip_.visibleCount = 0;
}

void ViewEngine::Init(int surfaceWidth, int surfaceHeight) {
  // Whatever the host reports, the width is kept at 1 or more and the height at 0 or more.
  width_ = std::max(surfaceWidth, 1);
  height_ = std::max(surfaceHeight, 0);
  // Order matters here. Columns are scaled to the measured font before fill columns take the
  // leftover width. List rows are clamped only after height_ is set, since ClampListRows reads
  // visibleRows.
  DefineViewModes(modes);
  ScaleColumns(modes, metrics);  // the tables were made for a smaller font
  StretchFillColumns(modes, width_);
  for (int mode : {kModeLog, kModeTrafficReports}) ClampListRows(modes[mode]);
  mailStrip = MailStrip();
  clientStrip = ClientStrip();
  orderStrip = OrderStrip();
  salesStrip = SalesReportStrip();
  logStrip = LogStrip();
  templateStrip = TemplateStrip();
  moneyStrip = MoneyStrip();
  EnsureColours(data_.colours);
}

void ViewEngine::TrimMarks(int mode) {
  const TViewMode& m = modes[mode];
  // Item numbers are 1-based, so marks at 0 or past itemCount are dropped. Example: with itemCount
  // 3, marks {2,5} leave {2}, while marks {5} leave nothing and the cursor item is marked instead.
  std::erase_if(markedItems, [&m](int32_t i) { return i < 1 || i > m.itemCount; });
  if (markedItems.empty() && m.currentItem >= 1) markedItems.push_back(m.currentItem);
}

void ViewEngine::StretchNarrowFillColumns(int surfaceWidth) {
  ViewModes definitions;
  DefineViewModes(definitions);
  // Compares against fresh definitions, where a column defined with width 0 is the mode's fill
  // column. Only the first such column is looked at, because of the break. It is widened through
  // SetHeadX only when it sits at its minWidth or kMinColumnWidth, whichever is larger.
  for (int mode = kModeMails; mode <= kModeSalesReports; ++mode) {
    const TViewMode& d = definitions[mode];
    TViewMode& m = modes[mode];
    for (int i = 0; i < d.columnCount && i < m.columnCount; ++i) {
      if (d.columns[i].width != 0) continue;
      if (m.columns[i].width <= std::max(m.columns[i].minWidth, kMinColumnWidth)) SetHeadX(m, i + 1, surfaceWidth);
      break;
    }
  }
}

void ViewEngine::Resize(int surfaceWidth, int surfaceHeight) {
  width_ = std::max(surfaceWidth, 1);
  height_ = std::max(surfaceHeight, 0);
  // Before start-up only the size is kept. Afterwards all modes up to kModeTrafficReports are
  // flagged for refit, but only the current one refits now; the others refit when CreateDataSBegin
  // or a tab press makes them current.
  if (!started) return;
  for (int mode = 0; mode <= kModeTrafficReports; ++mode) modes[mode].needsRefit = true;
  if (Current().needsRefit) ResizeHeadX(currentMode, 0);
  CreateDataS();
}

void ViewEngine::SetProducer(int mode, ViewProducer* producer) {
  if (mode >= 0 && mode < kViewModes) producers_[mode] = producer;
}

void ViewEngine::SetRowInteraction(RowInteraction* interaction) {
  // A null interaction restores the built-in basic one, so interaction_ is never null.
  interaction_ = interaction ? interaction : &basic_;
}

void ViewEngine::SetDialogWidth(int mode, int width) {
  if (mode >= 0 && mode < kViewModes) dialogWidth_[mode] = width;
}

const Colours& ViewEngine::colours() const {
  static_assert(store::kColourCount == kColourSettings);
  return data_.colours;
}

THeadData& ViewEngine::StripOf(int mode) {
  switch (mode) {
    case kModeMails: return mailStrip;
    case kModeClients: return clientStrip;
    case kModeOrders: return orderStrip;
    case kModeSalesReports: return salesStrip;
    case kModeMoney: return moneyStrip;
    case kModeTemplates: return templateStrip;
    // Any other mode that is not a dialog shares the log strip, so the log and traffic report
    // modes use one row of tabs.
    default: return IsDialogMode(mode) ? noStrip_ : logStrip;
  }
}

// The const overload reuses the non-const switch, which only picks a reference and changes
// nothing.
const THeadData& ViewEngine::StripOf(int mode) const { return const_cast<ViewEngine*>(this)->StripOf(mode); }

int ViewEngine::HeaderRows() const {
  int rows = 1;
  // Example: with the site strip shown and a visible tab strip in a main mode, there are 1 + 2 + 1
  // = 4 rows above the items.
  if (siteStripShown && !IsDialogMode(currentMode)) rows += 2;
  if (StripOf(currentMode).Visible() > 0) rows += 1;
  return rows;
}

int ViewEngine::TargetWidth(int mode) const {
  // Main modes fit the surface width. kModeOrderLines, kModeMoney and kModeLogFiles use the width
  // a dialog set, once it is positive. Every other mode fits to 800 pixels.
  if (mode <= kModeTrafficReports) return width_;
  if ((mode == kModeOrderLines || mode == kModeMoney || mode == kModeLogFiles) && dialogWidth_[mode] > 0)
    return dialogWidth_[mode];
  return 800;
}

ViewProducer* ViewEngine::ProducerOf(int mode) const {
  if (producers_[mode]) return producers_[mode];
  return IsDialogMode(mode) ? nullptr : reportProducer_;
}

std::array<int32_t, 2>* ViewEngine::SavedPosition(int mode, int tab) {
  // Ten tabs per mode are kept in one flat array, so (mode 2, tab 3) is entry 23. Pairs out of
  // range give null, and callers then skip the save.
  if (mode < 0 || mode > kModeTrafficReports || tab < 0 || tab >= 10) return nullptr;
  return &data_.listPositions[mode * 10 + tab];
}

void ViewEngine::SavePosition() {
  TViewMode& m = Current();
  // The two ranges save differently. Modes up to kModeSalesReports keep (scrollTop, currentItem)
  // per tab. The log and traffic reports keep only scrollTop, per site and tab, and also as the
  // site's last scroll position.
  if (currentMode <= kModeSalesReports) {
    if (auto* pos = SavedPosition(currentMode, m.currentTab)) *pos = {m.scrollTop, m.currentItem};
  } else if (currentMode <= kModeTrafficReports) {
    if (currentSite >= 0 && currentSite < static_cast<int>(data_.sites.size()) && m.currentTab >= 0 &&
        m.currentTab < store::kViewPositions) {
      store::TAccounts& site = data_.sites[currentSite];
      site.scrollPosition = m.scrollTop;
      site.viewPosition[m.currentTab] = m.scrollTop;
    }
  }
}

void ViewEngine::Repaint() {
  if (host_) host_->Repaint();
}

void ViewEngine::SetCursor(CursorShape shape) {
  if (shape == cursor_) return;
  cursor_ = shape;
  if (host_) host_->SetCursorShape(shape);
}

void ViewEngine::ClampListRows(TViewMode& m) {
  // The mode number is found from the record's place in modes, so m must be an element of that
  // array.
  const int mode = static_cast<int>(&m - modes.data());
  const int rows = visibleRows();
  // The log keeps at least 3 rows free below its list and traffic reports keep 2, while modes from
  // 17 on take the whole visible height. Example: 30 visible rows and a log listRows of 40 give
  // 27. The floor of 1 covers surfaces shorter than these margins.
  if (mode == kModeLog) m.listRows = std::min(m.listRows, rows - 3);
  if (mode == kModeTrafficReports) m.listRows = std::min(m.listRows, rows - 2);
  if (mode >= 17) m.listRows = rows;
  if (m.listRows < 1) m.listRows = 1;
}

void ViewEngine::ResizeHeadX(int mode, int column) {
  if (mode < 0 || mode >= kViewModes) return;
  ClampListRows(modes[mode]);
  FitColumns(modes[mode], column, TargetWidth(mode));
}

void ViewEngine::CreateDataSBegin(int mode) {
  if (mode < 0 || mode >= kViewModes) return;
  // Switching mode ends any column or divider drag and resets the pointer shape.
  dragColumn_ = -1;
  SetCursor(CursorShape::Arrow);
  // The refit runs on the target mode's record before currentMode changes.
  if (modes[mode].needsRefit) ResizeHeadX(mode, 0);
  currentMode = mode;
  if (modeSwitched) modeSwitched(mode);
  // The history is capped at 255 entries by dropping the oldest.
  if (modeHistory.size() >= 255) modeHistory.erase(modeHistory.begin());
  modeHistory.push_back(mode);
  UpdateSMN();
  // The log and traffic reports get their positions from UpdateSMN and are not scrolled to the
  // cursor.
  if (mode != kModeLog && mode != kModeTrafficReports) BringCursorIntoView();
  CreateDataS();
  Repaint();
}

void ViewEngine::UpdateSMN() {
  TViewMode& m = Current();
  ViewProducer* p = ProducerOf(currentMode);
  // A negative count from the producer is taken as 0, and a mode without a producer has no items.
  m.itemCount = p ? std::max(0, p->ItemCount(currentMode, m.currentTab)) : 0;
  // Saved values out of range become itemCount, not 0. With 40 items a saved 55 becomes 40, which
  // CreateDataS then shows as the last page.
  auto clamp = [&m](int32_t v) { return v < 0 || v > m.itemCount ? m.itemCount : v; };
  if (currentMode <= kModeSalesReports) {
    if (auto* pos = SavedPosition(currentMode, m.currentTab)) {
      (*pos)[0] = clamp((*pos)[0]);
      (*pos)[1] = clamp((*pos)[1]);
      m.scrollTop = (*pos)[0];
      m.currentItem = (*pos)[1];
    }
  } else if (currentMode <= kModeTrafficReports) {
    int32_t v = 0;
    if (currentSite >= 0 && currentSite < static_cast<int>(data_.sites.size()) && m.currentTab >= 0 &&
        m.currentTab < store::kViewPositions)
      v = data_.sites[currentSite].viewPosition[m.currentTab];
    m.scrollTop = std::clamp(v, 0, m.itemCount);
    // The log keeps the visitor the user chose; a report's cursor is its position.
    if (currentMode == kModeLog)
      m.currentItem = m.currentTab >= 0 && m.currentTab < store::kViewPositions
                          ? std::clamp(logCursor[m.currentTab], 0, m.itemCount)
                          : 0;
    else
      m.currentItem = m.scrollTop;
  } else {
    // Dialog modes keep the positions in their own records, only trimmed to the new count.
    m.scrollTop = std::clamp(m.scrollTop, 0, m.itemCount);
    m.currentItem = std::min(m.currentItem, m.itemCount);
  }
}

void ViewEngine::BringCursorIntoView() {
  TViewMode& m = Current();
  if (m.currentItem < 1) return;
  // Items per page are the list rows that fit, minus the header rows, and at least 1. Example:
  // listRows 20 on a 30-row surface with 2 header rows gives 18. With scrollTop 10 and currentItem
  // 35, scrollTop becomes 17, so items 18 to 35 show.
  const int pageItems = std::max(1, std::min(m.listRows, visibleRows()) - HeaderRows());
  if (m.scrollTop >= m.currentItem)
    m.scrollTop = m.currentItem - 1;
  else if (m.currentItem > m.scrollTop + pageItems)
    m.scrollTop = m.currentItem - pageItems;
}

void ViewEngine::BuildHeader(TDataS& row) {
  const TViewMode& m = Current();
  const ReportSortState* sort = nullptr;
  // Only the sales and traffic report modes show sort arrows. The sort state is indexed by 1-based
  // column, so entry i + 1 belongs to column i.
  if (currentMode == kModeSalesReports || currentMode == kModeTrafficReports)
    if (ViewProducer* p = ProducerOf(currentMode)) sort = p->SortState(currentMode);
  for (int i = 0; i < m.columnCount; ++i) {
    TStringX& cell = row.cells[i];
    cell.text = m.columns[i].title;
    // Size columns get a unit from util::sizeUnit: 1024 adds KB, 1 adds nothing, and any other
    // value adds MB.
    if (cell.text == "Traffic" || cell.text == "Size") {
      if (util::sizeUnit == 1024)
        cell.text += " (KB)";
      else if (util::sizeUnit != 1)
        cell.text += " (MB)";
    }
    if (sort && i + 1 < static_cast<int>(sort->size()) && (*sort)[i + 1] != kSortNone) {
      cell.icon = (*sort)[i + 1] == kSortAscending ? kIconSortAscending : kIconSortDescending;
      cell.alignment = kAlignCentre;
    }
  }
}

void ViewEngine::StartPage() {
  page.Clear();
  // The page never holds more rows than fit on the surface or than kPageRows.
  page.capacity = std::min(kPageRows, visibleRows());
  if (siteStripShown && !IsDialogMode(currentMode)) {
    page.Add(kRowSiteStrip);
    page.Add(kRowUnderSiteStrip);
  }
  if (StripOf(currentMode).Visible() > 0) page.Add(kRowTabStrip);
  // Add can return null, and then the header is skipped.
  if (TDataS* header = page.Add(kRowHeader)) BuildHeader(*header);
}

int ViewEngine::BlankListRows() const {
  // Counts trailing blank item rows of the list part. A row is blank only when it is an item row
  // with no item number and all cells empty, and rows past page.used also count as blank. Example:
  // listRows 20 with the last item on row 14 gives 6.
  const int end = std::min(Current().listRows, page.capacity);
  int shown = 0;  // one past the last row of the list part that shows something
  for (int i = 0; i < std::min(end, page.used); ++i) {
    const TDataS& row = page.rows[i];
    const bool blank = row.rowKind == kRowItem && row.itemNumber < 1 &&
                       std::all_of(row.cells.begin(), row.cells.end(), [](const TStringX& c) { return c.Empty(); });
    if (!blank) shown = i + 1;
  }
  return std::max(0, end - shown);
}

void ViewEngine::CreateDataS() {
  TViewMode& m = Current();
  // Modes before the log are remembered as the place to return to; the log and all later modes
  // return to the log.
  returnMode = currentMode < kModeLog ? currentMode : kModeLog;
  StartPage();
  // Updating the bar first clamps scrollTop to 0..max, because scrollTop is then read back from
  // scrollMain.position.
  UpdateScrollBar();
  m.scrollTop = scrollMain.position;
  if (ViewProducer* p = ProducerOf(currentMode)) {
    p->Produce(currentMode, m, page);
    // A position past the last item (the scroll bar at its end) shows the
    // last page rather than an empty list; the position itself stays. The
    // log finds its own last page (its positions are rows).
    if (currentMode != kModeLog && m.itemCount > 0 && m.scrollTop >= m.itemCount) {
      const int32_t kept = m.scrollTop;
      m.scrollTop = std::max(0, m.itemCount - BlankListRows());
      StartPage();
      p->Produce(currentMode, m, page);
      m.scrollTop = kept;
    }
  }
  if (currentMode == kModeLog) {
    // The log's scroll range depends on its rows, so the bar is refreshed after the producer runs.
    // The cursor is kept per tab so UpdateSMN can restore it.
    UpdateScrollBar();
    if (m.currentTab >= 0 && m.currentTab < store::kViewPositions) logCursor[m.currentTab] = m.currentItem;
  }
}

void ViewEngine::UpdateScrollBar() {
  const TViewMode& m = Current();
  // The log's range adds the header rows because its positions are rows, not items.
  scrollMain.max = m.itemCount + (currentMode == kModeLog ? HeaderRows() : 0);
  scrollMain.position = std::clamp(m.scrollTop, 0, scrollMain.max);
  scrollMain.enabled = scrollMain.max > 0;
  scrollMain.visible = true;
  // A page step is the page capacity less the header rows and one more row, and at least 1. Both
  // bars share it.
  scrollMain.pageSize = scrollDetail.pageSize = std::max(1, page.capacity - HeaderRows() - 1);
  const int stripHeight = siteStripShown && !IsDialogMode(currentMode) ? 2 * kRowHeight : 0;
  const int listPixels = std::min(m.listRows, visibleRows()) * kRowHeight;
  scrollMain.top = 81;
  // The main bar's height is the list part in pixels less its fixed top, plus two rows when the
  // site strip shows, and never negative.
  scrollMain.height = std::max(0, listPixels - 81 + stripHeight);
  // The detail bar shows only for the log, when its list leaves rows below for the detail pane. It
  // runs from below the main bar to the surface bottom.
  scrollDetail.visible = currentMode == kModeLog && m.listRows < visibleRows();
  scrollDetail.top = scrollMain.top + scrollMain.height + kRowHeight;
  scrollDetail.height = std::max(0, height_ - scrollDetail.top);
  // The detail and history bars keep their positions, only clamped to ranges set elsewhere.
  scrollDetail.position = std::clamp(scrollDetail.position, 0, scrollDetail.max);
  scrollDetail.enabled = scrollDetail.max > 0;
  scrollHistory.position = std::clamp(scrollHistory.position, 0, scrollHistory.max);
  scrollHistory.enabled = scrollHistory.max > 0;
  if (host_) host_->ScrollBarsChanged();
}

int ViewEngine::GetStringPosition(int kind) const {
  for (int i = 0; i < page.used; ++i)
    if (page.rows[i].rowKind == kind) return i * kRowHeight;
  return -1;
}

RowColumn ViewEngine::GetXYDataS(int x, int y) const {
  RowColumn rc;
  // Pixel rows map to 1-based page rows. Any negative y gives row 0, which matches no page row.
  rc.row = (y < 0 ? -1 : y / kRowHeight) + 1;
  const TViewMode& m = Current();
  const TDataS* row = rc.row >= 1 && rc.row <= page.used ? &page.rows[rc.row - 1] : nullptr;
  for (int c = 0; c < kMaxColumns; ++c) {
    int left = 0, width = 0;
    // A cell laid out with a positive width wins over the mode's column table. Columns with
    // neither are skipped.
    if (row && row->cells[c].width > 0) {
      left = row->cells[c].left;
      width = row->cells[c].width;
    } else if (c < m.columnCount) {
      left = m.columns[c].left;
      width = m.columns[c].width;
    } else {
      continue;
    }
    // The last 6 pixels of a column belong to no column, leaving them to the border drag in
    // CheckHeadResize. A point on no column keeps the default column 1.
    if (x > left && x < left + width - 6) {
      rc.column = c + 1;
      return rc;
    }
  }
  return rc;
}

int ViewEngine::CheckHeadResize(int row, int mode, bool start) {
  // Only the current mode's page is examined, and a row outside the page has no border.
  if (mode != currentMode || row < 1 || row > page.used) return -1;
  const TViewMode& m = modes[mode];
  const TDataS& r = page.rows[row - 1];
  if (r.rowKind == kRowHeader) {
    // In modes up to kModeOrders, a header row below the list part does not resize columns.
    if (mode <= kModeOrders && row > m.listRows) return -1;
    for (int c = 0; c < m.columnCount; ++c) {
      const int right = m.Right(c);
      // The grab zone is the 6 pixels left of each column's right edge, the same pixels GetXYDataS
      // gives to no column.
      if (pointerX >= right - 6 && pointerX < right) {
        if (start) {
          dragColumn_ = c + 1;
          dragStartX_ = pointerX;
          // The start point and start width let MouseMove set the width from the pointer's travel.
          dragStartValue_ = m.columns[c].width;
          SetCursor(CursorShape::SplitHorizontal);
        }
        return c + 1;
      }
    }
    return -1;
  }
  if (r.rowKind == kRowHeading) {
    // A clickable cell of the heading (the mail view's display switch) is not the divider.
    for (const TStringX& cell : r.cells)
      if (cell.clickKind != kClickNone && cell.width > 0 && pointerX > cell.left && pointerX < cell.left + cell.width)
        return -1;
    if (start) {
      // Column 0 marks the divider drag, whose start value is the list part's height in pixels.
      dragColumn_ = 0;
      dragStartY_ = pointerY;
      dragStartValue_ = m.listRows * kRowHeight;
      SetCursor(CursorShape::SplitVertical);
    }
    return 0;
  }
  return -1;
}

bool ViewEngine::SortReport(std::vector<TReportData>& rows, ReportSortState& state, int column) {
  // The page is rebuilt only when SortData accepts the column.
  if (!SortData(rows, state, column, currentMode)) return false;
  CreateDataS();
  Repaint();
  return true;
}

void ViewEngine::PaintView(Canvas& canvas) {
  if (startAborted) return;
  PaintPage(*this, canvas);
}

void ViewEngine::ReadLayout(int mode, const store::TModeLayout& layout) {
  if (mode < 0 || mode >= store::kLayoutModes) return;
  TViewMode& m = modes[mode];
  // A stored row count of 0 or less keeps the defined listRows.
  if (layout.modeValue > 0) m.listRows = layout.modeValue;
  // Widths are applied only if at least one of the mode's columns has a stored non-zero width, so
  // an empty layout leaves the defined widths alone.
  const bool any = std::any_of(layout.widths.begin(), layout.widths.begin() + m.columnCount,
                               [](int32_t w) { return w != 0; });
  // A layout saved before the font was measured may be narrower than a
  // column's fixed texts need.
  if (any)
    for (int i = 0; i < m.columnCount; ++i) {
      // Stored widths are clamped to 0..100000. A positive width is raised to the column's
      // minWidth, while 0 is kept.
      const int32_t w = std::clamp(layout.widths[i], 0, 100000);
      m.columns[i].width = w > 0 ? std::max(w, m.columns[i].minWidth) : w;
    }
  UpdateHeadXStart(m);
}

void ViewEngine::WriteLayouts(store::ProgramData& data) const {
  for (int mode = 0; mode < store::kLayoutModes; ++mode) {
    const TViewMode& m = modes[mode];
    store::TModeLayout& l = data.layouts[mode];
    l.modeValue = m.listRows;
    for (int i = 0; i < kMaxColumns; ++i) l.widths[i] = i < m.columnCount ? m.columns[i].width : 0;
  }
}

}  // namespace vondrel::views
