// Value lists of named colours (TArraySC of TSC): client states, goods
// types, template types and money categories. An entry with an empty name is
// a free slot that keeps its position, so positions stored in records stay
// valid. This file holds the list operations, the picker of a dialog that
// chooses an entry (UpdateType) and the add / change / delete steps of the
// dialogs that edit a list. No widgets: the name dialog and the questions
// come in as a function and the Ui port. Interface thread (the lists belong
// to the Data file's tables).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/data_file.h"
#include "store/records.h"
#include "util/ui.h"

namespace vondrel::views {

using ColourList = std::vector<store::TSC>;  // TArraySC

// The four lists in their stored order (ProgramData::colourLists).
enum ColourListKind : int {
  kClientStates = 0,
  kGoodsTypes = 1,
  kTemplateTypes = 2,
  kMoneyCategories = 3,
};

// What the lists hold on a first start: client states one entry "Заказ" in
// red, the others empty.
std::array<ColourList, store::kColourLists> DefaultColourLists();

// Stores the entry in the first free slot, or appends it; returns its position.
int AddSC(ColourList& list, const std::string& name, int32_t colour);
// Frees the entry's slot; the last entry is removed instead (the list
// shrinks by one). A position outside the list does nothing.
void DeleteSC(ColourList& list, int position);
// The names of the used entries in list order, separated by "\r".
std::string GetStr(const ColourList& list);
// The first entry whose name equals `name` ignoring case (cp1251); -1 none.
int GetSC(const ColourList& list, std::string_view name);
// The first entry whose name equals `name` exactly; -1 none or when `name` is empty.
int GetType(std::string_view name, const ColourList& list);

// The drop-down of a dialog that picks an entry of a list: "Нет" / "None"
// first, then the used entries. Each entry keeps its list colour (black for
// "Нет") and its list position (-1 for "Нет").
struct PickerEntry {
  std::string name;
  int32_t colour = 0;
  int position = -1;
};

struct Picker {
  std::vector<PickerEntry> entries;
  int chosen = 0;             // index into entries; 0 is "Нет"
  bool enabled = false;       // false while the list has no entry
  bool changeEnabled = false; // "Изменить" / "Edit"
  bool deleteEnabled = false; // "Удалить" / "Delete"

  // The texts of the drop-down, in order (the taken names of the name dialog).
  std::vector<std::string> Texts() const;
  const std::string& ChosenText() const { return entries[static_cast<size_t>(chosen)].name; }
  // The list position of the chosen entry; -1 for "Нет".
  int ChosenPosition() const { return entries[static_cast<size_t>(chosen)].position; }
  // The user chose entry `index` of the drop-down (out of range: "Нет").
  void Choose(int index);
};

// UpdateType: fills the picker with the list, the entry equal to
// `currentName` chosen ("Нет" when there is none or the list is empty).
Picker UpdateType(const std::string& currentName, const ColourList& list);

// The texts of one list's editing steps.
struct ColourListTexts {
  std::string createTitle;
  std::string label;         // the name dialog's prompt
  std::string changeTitle;
  std::string deletePrefix;  // the question is prefix + name + " ?"
};
ColourListTexts GoodsTypeTexts();
ColourListTexts TemplateTypeTexts();
ColourListTexts MoneyCategoryTexts();  // in the interface language

// EditValue as a port: title, label, colour in/out (-1: no colour), name
// in/out, the names already taken; true when confirmed.
using EditValueFn = std::function<bool(const std::string& title, const std::string& label, int32_t& colour,
                                       std::string& name, const std::vector<std::string>& taken)>;

// Add: the name dialog with an empty name in black and the drop-down's
// texts as taken names; on "Ok" AddSC, and the picker is refilled with the
// new name chosen. True when an entry was added.
bool AddColourEntry(ColourList& list, Picker& picker, const ColourListTexts& texts, const EditValueFn& edit);
// Change: the name dialog on the chosen entry's name and colour; on "Ok"
// both are stored in the entry and the picker is refilled. Nothing without
// a chosen entry. True when the entry changed.
bool ChangeColourEntry(ColourList& list, Picker& picker, const ColourListTexts& texts, const EditValueFn& edit);
// Delete: the question; on "Yes" DeleteSC of the chosen name and the picker
// is refilled with nothing chosen. Nothing without a chosen entry. True
// when the entry was deleted.
bool DeleteColourEntry(ColourList& list, Picker& picker, const ColourListTexts& texts, util::Ui& ui);

}  // namespace vondrel::views
