// The producer of the log view (mode 4): the log list of the visitors of
// the opened month files in time order, or of a filter result, with the
// detailed log of the selected visitor below it (CreateDataSLog,
// CreateDataSLog2, GetLogVMax). Items are visitors: on the log tab item n
// is global visitor n - 1, on the filter tab entry n - 1 of the result;
// the scroll position is a row of the list. Reads only the visitors that
// fit on the page. Interface thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "logs/classify/country.h"
#include "logs/db/log_data.h"
#include "logs/view/log_filter.h"
#include "logs/view/visitor_cache.h"
#include "store/data_file.h"
#include "store/records.h"
#include "views/view_engine.h"
#include "views/view_producer.h"

namespace vondrel::logs {

// What the client line of a linked visitor shows, from the client book
// (which this module does not reach). Any function may be empty.
struct ClientTexts {
  std::function<std::string(int32_t client)> name;     // the display name
  std::function<std::string(int32_t client)> summary;  // the multi-line hint
  std::function<bool(int32_t client)> queued;          // in the mass-mailing list
};

// The mark of a client line whose client is queued for a mass mailing (the
// client view's mark).
constexpr int32_t kIconClientQueued = 44;

// What the log view reads; all owned by the caller.
struct LogViewSources {
  VisitorCache* cache = nullptr;
  const LogDatabase* db = nullptr;
  const CountryTable* countries = nullptr;                    // may be null
  const std::vector<store::TUsers>* users = nullptr;          // may be null
  const ClientTexts* clientTexts = nullptr;  // null: the stored name, no hint
  const std::vector<store::TNote>* notes = nullptr;           // may be null
  const std::vector<store::TRefererEntry>* referers = nullptr;  // opened links; may be null
  const store::ProgramData* data = nullptr;                   // settings and colours
};

// Texts of the kind-7 line above a linked visitor (TDataS::rowTexts[0]).
inline constexpr char kLinkedClient[] = "client";
inline constexpr char kLinkedNote[] = "note";

class LogView : public views::ViewProducer {
 public:
  explicit LogView(views::ViewEngine& engine) : engine_(engine) {}

  void SetSources(const LogViewSources& sources) { s_ = sources; }
  // The site's time correction (a fraction of a day) added to shown times.
  double timeCorrection = 0;
  // True while the log data must not be read (processing, re-reading,
  // filtering): the view then shows no rows.
  std::function<bool()> dataBusy;

  // ViewProducer
  int ItemCount(int mode, int tab) override;
  void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override;

  // The log list from view.scrollTop, filling the list part of the page.
  void CreateDataSLog(views::TViewMode& view, views::ViewPage& page);
  // The detailed log of view.currentItem below the list part.
  void CreateDataSLog2(views::TViewMode& view, views::ViewPage& page);
  // The last row of the list (the scroll range's end); -1 when empty.
  int32_t GetLogVMax() const;
  // The last item of the current tab (visitors or filter entries).
  int32_t LastItem() const;

  // The filter result shown on the filter tab.
  void SetFilter(std::vector<FilterEntry> entries, int32_t rows);
  const std::vector<FilterEntry>& filter() const { return filter_; }
  bool FilterTab() const;

  // The visitor of 1-based `item` of the current tab and its first row in
  // that tab's list; false when there is none.
  bool VisitorOfItem(int32_t item, int32_t& visitor, int64_t& firstRow, int32_t& rows);
  // The cursor moved to `item`: scroll so all of its rows show, restart the
  // detailed log at its first hit.
  void CursorMoved(int32_t item);
  // The month files changed: no cursor on any tab, the detailed log starts
  // again at the first hit of whichever visitor it shows next.
  void ForgetCursor();

 private:
  int32_t Colour(int index) const;
  // The first row of the last visitors that fit in `room` rows with their
  // day headings and client or note lines (at least the last visitor).
  int64_t LastPageTop(int room, bool filtered);
  void FillVisitorRow(views::TDataS& row, const CachedVisitor& c, int r, bool first, int32_t item);
  void FillHitRow(views::TDataS& row, const TVisitor& v, size_t hit, bool first);
  int32_t RequestColour(uint8_t fileType, uint8_t notGet, uint16_t status) const;
  bool Opened(const std::string& link) const;
  // The kind-7 line above a visitor linked to a client in use.
  bool FillClientLine(views::TStringX& cell, const CachedVisitor& c) const;

  views::ViewEngine& engine_;
  LogViewSources s_;
  std::vector<FilterEntry> filter_;
  int32_t filterRows_ = 0;
  int32_t detailVisitor_ = -1;  // the visitor the detailed log shows
};

}  // namespace vondrel::logs
