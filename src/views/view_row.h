// The prepared rows of a page: TDataS (a row) with its 20 TStringX cells.
// A row carries display texts, colours, icons and the record it shows; no data.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "views/icons.h"

namespace vondrel::views {

constexpr int kMaxColumns = 20;
constexpr int kPageRows = 100;
constexpr int kRowHeight = 20;

// TDataS::rowKind values.
enum RowKind : int32_t {
  kRowItem = 0,
  kRowHeader = 1,
  kRowHeading = 2,      // opens the detail pane; the pane divider
  kRowGroupHeading = 3,
  kRowSubHeading = 4,
  kRowDayHeading = 6,
  kRowVisitorWithNote = 7,
  kRowSiteStrip = 8,
  kRowUnderSiteStrip = 9,
  kRowTabStrip = 10,
};

// TStringX::clickKind values: what a left press on the cell does (the
// producers set them, list_interaction acts on them).
enum ClickKind : int32_t {
  kClickNone = 0,
  kClickAttachment = 1,        // mail view: opens the attachment under the pointer
  kClickHint = 2,              // nothing; the text shows as a hint
  kClickReportRow = 3,         // report row: its log place, link or filter
  kClickLink = 4,              // opens the cell's link
  kClickReceiveGet = 5,        // receive window: the "get" choice
  kClickReceiveDelete = 6,     // receive window: the "delete" choice
  kClickLogFileChosen = 7,     // log-file window: the chosen flag, painted while held
  kClickAttachmentList = 8,    // opens the attachments dialog
  kClickInterval = 9,          // report heading: the time-interval dialog
  kClickSelectionFirst = 10,   // 10..15: the report selection dialogs
  kClickSelectionLast = 15,
  kClickPeriod = 16,           // report chooser: the list of names
  kClickType = 17,             // report chooser: the report's own options
  kClickMassMailing = 18,      // mail view: the mass-mailing address window
  kClickAnswer = 19,           // mail view: the answer in the sent folder
  kClickClientName = 21,       // shows the client view at that client
  kClickOrder = 22,            // opens the order window
  kClickClientFolder = 23,     // creates or opens the client's folder
  kClickMailHeader = 24,       // mail view: body or header display
};

// TStringX::alignment values.
enum Alignment : int32_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

struct TStringX {
  std::string text;
  std::string hint;
  std::string text2;  // producers' link targets
  std::string text3;
  int32_t textColour = 0;  // 0 = default black
  int32_t backColour = 0;  // 0 = the row background
  int32_t barValue = 0;    // thousandths of the bar column's free width
  int32_t percent = -1;    // bar columns: a share drawn as "n%" over the bar; -1 none
  int32_t left = 0;        // own span when width > 0, else the column's
  int32_t width = 0;
  int32_t icon = kIconNone;
  int32_t secondIcon = kIconNone;
  int32_t recordLink = -1;
  int32_t clickKind = 0;
  int32_t editCode = 0;  // client field an in-place editor changes; 0 none
  int32_t alignment = kAlignLeft;

  bool Empty() const { return text.empty() && icon < 0; }
  // Back to an empty cell; keeps the texts' buffers.
  void Clear() {
    text.clear();
    hint.clear();
    text2.clear();
    text3.clear();
    textColour = backColour = barValue = 0;
    percent = -1;
    left = width = 0;
    icon = secondIcon = kIconNone;
    recordLink = -1;
    clickKind = editCode = 0;
    alignment = kAlignLeft;
  }
};

struct TDataS {
  int32_t rowKind = kRowItem;
  int32_t itemNumber = 0;   // 1-based position in the current sub-view; 0 none
  int32_t rowRecord = -1;   // index of the shown record in its table
  bool emphasised = false;  // bold texts: new or unread items
  std::array<std::string, 4> rowTexts;
  std::array<TStringX, kMaxColumns> cells;

  void Clear() {
    rowKind = kRowItem;
    itemNumber = 0;
    rowRecord = -1;
    emphasised = false;
    for (std::string& t : rowTexts) t.clear();
    for (TStringX& c : cells) c.Clear();
  }
};

// The page of one build: rows 1..kPageRows live at rows[0..kPageRows-1].
struct ViewPage {
  std::array<TDataS, kPageRows> rows;
  int used = 0;      // rows filled so far (strips, header, then the producer's)
  int capacity = 0;  // rows that fit on the surface (at most kPageRows)

  void Clear() {
    for (int i = 0; i < used && i < kPageRows; ++i) rows[i].Clear();
    used = 0;
  }
  // Appends an empty row and returns it, or nullptr when the page is full.
  TDataS* Add(int32_t kind) {
    if (used >= capacity || used >= kPageRows) return nullptr;
    TDataS& r = rows[used++];
    r.Clear();
    r.rowKind = kind;
    return &r;
  }
  // The rows that still fit.
  int Free() const { return (capacity < kPageRows ? capacity : kPageRows) - used; }
};

}  // namespace vondrel::views
