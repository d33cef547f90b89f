// The multiple-choice dialog (TUGetValue) without widgets, and the
// selection records of the reports that it edits (ChooseSelection). The Qt
// dialog (app/common/value_dialogs.h) draws ChoiceModel's rows and passes it the
// presses and keys. Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/data_file.h"
#include "views/colour_list.h"

namespace vondrel::views {

// One row of the dialog.
struct ChoiceEntry {
  bool ticked = false;
  std::string code;  // may be empty
  std::string name;
  bool operator==(const ChoiceEntry&) const = default;
};

// Colours of the dialog's rows and search field (0x00BBGGRR).
constexpr int32_t kChoiceTickedBack = 0xFFE6E6;  // (230, 230, 255)
constexpr int32_t kChoiceNotFound = 0x969696;    // (150, 150, 150)

class ChoiceModel {
 public:
  explicit ChoiceModel(std::vector<ChoiceEntry> entries) : entries_(std::move(entries)) {}

  const std::vector<ChoiceEntry>& entries() const { return entries_; }
  int size() const { return static_cast<int>(entries_.size()); }
  // "Выделено: Все" when every entry is ticked, else "Выделено: " + the count.
  std::string Title() const;

  // A press on `row` toggles it and makes it the anchor; with Shift every
  // row from the anchor to `row` takes the anchor's state and `row` becomes
  // the anchor.
  void Press(int row, bool shift);
  // The pointer passed `row` with the button held: as a Shift press.
  void DragOver(int row);
  void TickAll();    // "Выделить все"
  void UntickAll();  // "Сбросить"
  void Invert();     // "Инвертировать"

  // The rows that fit on the grid (for scrolling and Insert).
  void SetVisibleRows(int rows) { visibleRows_ = rows < 1 ? 1 : rows; }
  int topRow() const { return top_; }
  void SetTopRow(int row);
  // Every change of the search field: the first row whose name or code
  // contains the lower-cased text is found (scrolled to the top when not all
  // rows fit).
  void SetSearch(const std::string& text);
  // Enter: the next row after the last found one.
  void FindNext();
  // Backspace on the grid: the search is cleared and the grid scrolled to the top.
  void ClearSearch();
  // Insert on the grid: toggles the top visible row.
  void ToggleTopRow();
  const std::string& search() const { return search_; }
  int foundRow() const { return found_; }
  // The field's text colour: black while a row is found (or nothing is
  // searched), grey otherwise.
  bool searchGrey() const { return !search_.empty() && found_ < 0; }
  // Rows drawn in bold: the name or code contains the search text.
  bool Matches(int row) const;

  // "Ok": with nothing ticked every entry is ticked.
  void Confirm();

 private:
  int FindFrom(int row) const;
  void Reveal(int row);

  std::vector<ChoiceEntry> entries_;
  int anchor_ = -1;
  int top_ = 0;
  int visibleRows_ = 1;
  std::string search_;  // lower-cased
  int found_ = -1;
};

// Whether a typed key of the grid goes to the search field: every key but
// these (Backspace, Enter, Shift, Ctrl, Alt, Escape, Page Up, Page Down,
// End, Home, Insert, Delete, the Windows key).
enum class GridKey { Character, Backspace, Enter, Shift, Ctrl, Alt, Escape, PageUp, PageDown, End, Home, Insert,
                     Delete, Windows, Other };
bool KeyGoesToSearch(GridKey key);

// One entry of a selection kind (the reports name the kinds).
struct SelectionSource {
  std::string code;
  std::string name;
  int32_t key = -1;
};

// Selection kind 6: "Тип не указан" (key -1), then every named money
// category with its position as key.
constexpr int kSelectionMoneyCategories = 6;
constexpr int kSelectionCountries = 4;
std::vector<SelectionSource> MoneyCategorySources(const ColourList& categories);

// The dialog as the caller shows it: edits the entries in place, true on "Ok".
using ChoiceDialogFn = std::function<bool(std::vector<ChoiceEntry>& entries)>;

// The dialog's rows of a record: its ticks with the codes and names of its kind.
std::vector<ChoiceEntry> ChoiceListOf(const store::TReportSlotItem& record, const std::vector<SelectionSource>& sources);
// Recomputes `summary` and `chosen`: every entry ticked (and more than one):
// -1 and "Все"; otherwise the position of the only ticked entry (-2 for
// several or none) and the ticked names joined by ", " (kind 4: the codes).
void SummariseSelection(store::TReportSlotItem& record, int kind, const std::vector<SelectionSource>& sources);
// ChooseSelection: a record without entries gets one per source, all ticked
// with the source's key; with `dialog` the ticks are edited there ("Ok"
// stores them); the summary is recomputed.
void ChooseSelection(store::TReportSlotItem& record, int kind, const std::vector<SelectionSource>& sources,
                     const ChoiceDialogFn& dialog = {});

}  // namespace vondrel::views
