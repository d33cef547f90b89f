/*
 * Runs a tick list for choosing report selections and stores the result in a report slot record.
 * ChoiceModel keeps the ticks, a shift anchor, the top row and a lower-case search.
 * ChooseSelection seeds an empty record with every source ticked, lets the dialog edit rows built
 * by ChoiceListOf, copies the ticks back by position, and summarises with SummariseSelection.
 */
#include "views/choice_list.h"

#include <algorithm>

#include "util/cp1251.h"

namespace vondrel::views {

std::string ChoiceModel::Title() const {
  const auto ticked = std::count_if(entries_.begin(), entries_.end(), [](const ChoiceEntry& e) { return e.ticked; });
  if (ticked == static_cast<long>(entries_.size())) return RU("Выделено: Все");
  return RU("Выделено: ") + std::to_string(ticked);
}

void ChoiceModel::Press(int row, bool shift) {
  if (row < 0 || row >= size()) return;
  // Shift copies the anchor row's state to every row between it and row, inclusive; without a
  // valid anchor the row just toggles.
  if (shift && anchor_ >= 0 && anchor_ < size()) {
    const bool state = entries_[static_cast<size_t>(anchor_)].ticked;
    for (int r = std::min(anchor_, row); r <= std::max(anchor_, row); ++r) entries_[static_cast<size_t>(r)].ticked = state;
  } else {
    entries_[static_cast<size_t>(row)].ticked = !entries_[static_cast<size_t>(row)].ticked;
  }
  anchor_ = row;
}

void ChoiceModel::DragOver(int row) {
  // Each new row becomes the anchor, so dragging from row 2 across to 5 gives rows 2 to 5 the
  // state of row 2.
  if (row != anchor_) Press(row, true);
}

void ChoiceModel::TickAll() {
  for (ChoiceEntry& e : entries_) e.ticked = true;
}

void ChoiceModel::UntickAll() {
  for (ChoiceEntry& e : entries_) e.ticked = false;
}

void ChoiceModel::Invert() {
  for (ChoiceEntry& e : entries_) e.ticked = !e.ticked;
}

// The top row stays between 0 and size minus visible rows: 10 rows with 4 visible allow 0 to 6.
void ChoiceModel::SetTopRow(int row) { top_ = std::clamp(row, 0, std::max(0, size() - visibleRows_)); }

bool ChoiceModel::Matches(int row) const {
  if (search_.empty() || row < 0 || row >= size()) return false;
  const ChoiceEntry& e = entries_[static_cast<size_t>(row)];
  return util::LowerCase(e.name).find(search_) != std::string::npos ||
         util::LowerCase(e.code).find(search_) != std::string::npos;
}

int ChoiceModel::FindFrom(int row) const {
  for (int r = std::max(row, 0); r < size(); ++r)
    if (Matches(r)) return r;
  return -1;
}

void ChoiceModel::Reveal(int row) {
  // Nothing scrolls when no row matched or when every row already fits.
  if (row >= 0 && size() > visibleRows_) SetTopRow(row);
}

void ChoiceModel::SetSearch(const std::string& text) {
  search_ = util::LowerCase(text);
  found_ = FindFrom(0);
  Reveal(found_);
}

void ChoiceModel::FindNext() {
  if (search_.empty()) return;
  // After the last match found_ is -1, so the next call starts again from the first row.
  found_ = FindFrom(found_ + 1);
  Reveal(found_);
}

void ChoiceModel::ClearSearch() {
  search_.clear();
  found_ = -1;
  top_ = 0;
}

void ChoiceModel::ToggleTopRow() {
  if (top_ >= 0 && top_ < size()) entries_[static_cast<size_t>(top_)].ticked = !entries_[static_cast<size_t>(top_)].ticked;
}

void ChoiceModel::Confirm() {
  // No ticks count as all, so a confirmed list never selects nothing.
  if (std::none_of(entries_.begin(), entries_.end(), [](const ChoiceEntry& e) { return e.ticked; })) TickAll();
}

bool KeyGoesToSearch(GridKey key) { return key == GridKey::Character || key == GridKey::Other; }

std::vector<SelectionSource> MoneyCategorySources(const ColourList& categories) {
  std::vector<SelectionSource> out;
  // The first source, keyed -1, stands for no category; the others keep their category index as
  // key, so positions shift past unnamed categories.
  out.push_back({{}, RU("Тип не указан"), -1});
  for (size_t i = 0; i < categories.size(); ++i)
    if (!categories[i].name.empty()) out.push_back({{}, categories[i].name, static_cast<int32_t>(i)});
  return out;
}

std::vector<ChoiceEntry> ChoiceListOf(const store::TReportSlotItem& record, const std::vector<SelectionSource>& sources) {
  std::vector<ChoiceEntry> out;
  out.reserve(record.entries.size());
  for (size_t i = 0; i < record.entries.size(); ++i) {
    ChoiceEntry e;
    e.ticked = record.entries[i].flag != 0;
    if (i < sources.size()) {
      e.code = sources[i].code;
      e.name = sources[i].name;
    }
    out.push_back(std::move(e));
  }
  return out;
}

void SummariseSelection(store::TReportSlotItem& record, int kind, const std::vector<SelectionSource>& sources) {
  const auto& entries = record.entries;
  const auto ticked = std::count_if(entries.begin(), entries.end(), [](const store::TFlagValue& e) { return e.flag; });
  // All ticked with more than one entry is stored as -1; a one-entry list falls through and gets
  // index 0.
  if (ticked == static_cast<long>(entries.size()) && entries.size() > 1) {
    record.chosen = -1;
    record.summary = RU("Все");
    return;
  }
  record.chosen = -2;
  record.summary.clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].flag) continue;
    if (ticked == 1) record.chosen = static_cast<int32_t>(i);
    if (!record.summary.empty()) record.summary += ", ";
    // Countries are listed by code and other kinds by name: ticks on the first and third of A, B,
    // C give "A, C" and chosen -2.
    if (i < sources.size()) record.summary += kind == kSelectionCountries ? sources[i].code : sources[i].name;
  }
}

void ChooseSelection(store::TReportSlotItem& record, int kind, const std::vector<SelectionSource>& sources,
                     const ChoiceDialogFn& dialog) {
  if (record.entries.empty())
    for (const SelectionSource& s : sources) record.entries.push_back({1, s.key});
  if (dialog) {
    std::vector<ChoiceEntry> rows = ChoiceListOf(record, sources);
    // Ticks are copied back only when the dialog returns true, over the shorter of the two lists;
    // the summary is rewritten either way.
    if (dialog(rows))
      for (size_t i = 0; i < rows.size() && i < record.entries.size(); ++i) record.entries[i].flag = rows[i].ticked;
  }
  SummariseSelection(record, kind, sources);
}

}  // namespace vondrel::views
