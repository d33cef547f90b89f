// DeleteNow: the generic delete of the marked rows of a list, asked through
// the Ui port, each record deleted by its owner. Interface-thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "util/ui.h"
#include "views/row_state.h"
#include "views/select_item.h"
#include "views/view_engine.h"

namespace vondrel::views {

// The log-file window's lists (mode 11).
enum LogFileList : int { kServerList = 0, kLocalList = 1, kThirdList = 2 };

struct DeleteContext {
  bool deletedFolderShown = false;  // mails: the folder "Удаленные" is shown
  int logFileList = kLocalList;     // mode 11
  std::string orderLineName;        // mode 9: the name of the marked line
};

// The question DeleteNow asks in `mode` for `marked` items, "" when it asks
// none: the mode's text, then "\r(Total: n)" when more than one is marked
// (one order line: "\r" + its name).
std::string DeleteQuestion(int mode, bool permanent, const DeleteContext& c, size_t marked);

struct DeleteHooks {
  // Deletes one record of `mode` (the owner skips free slots).
  std::function<void(int mode, int32_t record, bool permanent)> deleteRecord;
  // The lists of `mode` were changed: rebuild them.
  std::function<void(int mode)> rebuildLists;
};

// Nothing happens when nothing is marked or the cursor is below 1; "No"
// leaves everything. Returns true when records were handed to deleteRecord.
bool DeleteNow(ViewEngine& e, RowState& s, util::Ui& ui, int mode, bool permanent, const DeleteContext& c,
               const DeleteHooks& hooks, const SelectionHooks& selection = {});

}  // namespace vondrel::views
