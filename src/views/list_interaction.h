// ListInteraction: the row interaction of the lists (presses, moves, keys,
// the row-action menu, hints, the generic delete), plugged into a ViewEngine
// with SetRowInteraction. What belongs to a record's owner comes in through
// the hooks; a hook left empty makes its step do nothing.
// Interface-thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "util/ui.h"
#include "views/canvas.h"
#include "views/delete_now.h"
#include "views/row_actions.h"
#include "views/row_menu.h"
#include "views/row_state.h"
#include "views/select_item.h"
#include "views/view_engine.h"

namespace vondrel::views {

constexpr int kClickKinds = 25;

// A left press (or, for kind 7, a pass with the button held) on a cell.
struct CellPress {
  int mode = 0;
  int row = 0;     // 1-based page row
  int column = 1;  // 1-based
  const TDataS* rowData = nullptr;
  const TStringX* cell = nullptr;
  Modifiers mods;
  bool dragging = false;  // kind 7: the pointer passed over it with the button down
};

struct InteractionHooks {
  // Click kinds 1..24; kind 1 answers whether an attachment was under the
  // pointer (then the press ends), the others' answers are ignored.
  std::array<std::function<bool(ViewEngine& e, const CellPress& p)>, kClickKinds> clickKind{};
  // Kind 23: whether the client of the cell has a folder (hand cursor).
  std::function<bool(const TStringX& cell)> folderButtonActive;
  // Fills the owners' part of the menu context of a right press; may set
  // visitorContext, linkedClient, linkedNote.
  std::function<void(ViewEngine& e, RowState& s, const TDataS& row, int column, RowMenuContext& c)> describeRow;
  // Shows the built menu at surface point (x, y).
  std::function<void(const RowMenu& menu, int x, int y)> showMenu;
  // Shows hint lines with their top-left corner at surface point (x, y); hides it.
  std::function<void(const std::vector<std::string>& lines, int x, int y)> showHint;
  std::function<void()> hideHint;
  // Hides the search panel (a press on the list).
  std::function<void()> hideSearchPanel;
  // Client view: opens the in-place editor of a cell (SetEdit); hides them.
  std::function<void(int row, int column)> setEdit;
  std::function<void()> hideEditors;
  // History lines of the clients (1) and orders (2) views: a press on entry
  // `index`; the arrows move the selected entry; Delete removes it.
  std::function<void(int mode, int32_t index)> historyPress;
  std::function<void(int delta)> moveHistory;
  std::function<void(int mode)> deleteHistoryEntry;
  // Traffic reports: a press on a group heading row; true ends the press.
  std::function<bool(ViewEngine& e, const TDataS& row, Modifiers mods)> reportHeadingPress;
  // The last log row (GetLogVMax); itemCount when empty.
  std::function<int32_t()> logRowMax;
  // The order window's own line editor is shown (Delete is then ignored).
  std::function<bool()> orderLineEditorShown;
  // The generic delete's owners.
  std::function<DeleteContext(int mode)> deleteContext;
  DeleteHooks deletes;
  // Tag 0: the clipboard.
  std::function<void(const std::string& text)> copyText;
  // Tags 57..59 in the traffic report view: column widths of the report.
  std::function<void()> sizeUnitChanged;
  // Opening a link (kind 4 without its own handler): the referer table and
  // its display texts, today's day number, the web browser.
  std::vector<store::TRefererEntry>* referers = nullptr;
  bool* refererChanged = nullptr;
  std::function<std::string(const std::string& link)> refererDisplay;
  std::function<int32_t()> today;
  std::function<void(const std::string& link)> openUrl;
};

class ListInteraction : public RowInteraction {
 public:
  ListInteraction();

  void MouseDownDataS(ViewEngine& e, MouseButton button, Modifiers mods, int x, int y) override;
  void MouseMoveDataS(ViewEngine& e, Modifiers mods, int x, int y) override;
  void MouseUpDataS(ViewEngine& e) override;
  // Up, Down: the next item; PageUp, PageDown: as many items as the page
  // shows; Home, End (with or without Ctrl): the first, the last item.
  // Shift extends the marking. Delete: the generic delete.
  bool KeyDownDataS(ViewEngine& e, Key key, Modifiers mods) override;
  void KeyUpDataS(ViewEngine& e, Key key, Modifiers mods) override;

  // The current mode of `e`; see select_item.h.
  void SelectItem(ViewEngine& e, int32_t anchor, int32_t item);
  bool DeleteNow(ViewEngine& e, int mode, bool permanent);
  // Performs a chosen menu entry, then rebuilds and repaints `e`.
  bool MenuButtonClick(ViewEngine& e, const MenuEntry& entry);
  // Remembers and opens a link (AddRefererLast over the hooks' table).
  void AddRefererLast(const std::string& link);

  // The (row, column) whose hover span holds (x, y); column 0 when none.
  static RowColumn CellUnder(const ViewEngine& e, int x, int y);

  RowState state;
  SelectionHooks selection;
  InteractionHooks hooks;
  ActionDispatcher actions;
  RowMenu menu;                   // of the last right press
  util::Ui* ui = nullptr;         // questions of the delete
  Canvas* measure = nullptr;      // text widths (press on text, hints)

 private:
  void RegisterOwnActions();
  bool PressOnText(const ViewEngine& e, const TStringX& cell, int column, int x);
  void ShowMenu(ViewEngine& e, const TDataS* row, int column, int x, int y);
  ViewEngine* lastEngine_ = nullptr;
};

}  // namespace vondrel::views
