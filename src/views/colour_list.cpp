/*
 * Implements the colour-list operations, the picker and the edit steps declared in the header.
 * AddSC reuses free slots (empty names), while GetStr, GetSC and UpdateType skip them, and
 * DeleteSC makes one of every entry but the last. The add, change and delete steps each run their
 * dialog or question and change the list only on confirmation. Afterwards they rebuild the picker
 * from the list with UpdateType, so its entries, positions and enabled flags match the list again.
 */
#include "views/colour_list.h"

#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::views {
namespace {

constexpr int32_t kRed = 0x0000FF;  // 0x00BBGGRR

// Compares byte by byte after cp1251 lower-casing, so strings of different byte length never
// match.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (util::LowerCp1251(a[i]) != util::LowerCp1251(b[i])) return false;
  return true;
}

}  // namespace

std::array<ColourList, store::kColourLists> DefaultColourLists() {
  std::array<ColourList, store::kColourLists> lists;
  lists[kClientStates].push_back({RU("Заказ"), kRed});
  return lists;
}

// A free slot is reused before anything is appended, so stored positions never shift; for example,
// after B is deleted from A, B, C, the next AddSC fills position 1.
int AddSC(ColourList& list, const std::string& name, int32_t colour) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name.empty()) {
      list[i] = {name, colour};
      return static_cast<int>(i);
    }
  list.push_back({name, colour});
  return static_cast<int>(list.size()) - 1;
}

void DeleteSC(ColourList& list, int position) {
  if (position < 0 || position >= static_cast<int>(list.size())) return;
  // Only the last entry is actually removed, so every other position stays valid. A free slot just
  // before it is kept and becomes a trailing free slot.
  if (position == static_cast<int>(list.size()) - 1)
    list.pop_back();
  else
    list[static_cast<size_t>(position)].name.clear();
}

std::string GetStr(const ColourList& list) {
  std::string out;
  bool first = true;
  for (const store::TSC& e : list) {
    if (e.name.empty()) continue;
    // The separator goes only between used names, so free slots add no empty lines.
    if (!first) out += '\r';
    out += e.name;
    first = false;
  }
  return out;
}

int GetSC(const ColourList& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].name.empty() && SameIgnoringCase(list[i].name, name)) return static_cast<int>(i);
  return -1;
}

int GetType(std::string_view name, const ColourList& list) {
  if (name.empty()) return -1;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> Picker::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(entries.size());
  for (const PickerEntry& e : entries) texts.push_back(e.name);
  return texts;
}

void Picker::Choose(int index) {
  // Change and delete stay disabled on "Нет" (index 0) and whenever the picker itself is disabled.
  chosen = index >= 0 && index < static_cast<int>(entries.size()) ? index : 0;
  changeEnabled = deleteEnabled = enabled && chosen > 0;
}

Picker UpdateType(const std::string& currentName, const ColourList& list) {
  Picker p;
  p.entries.push_back({util::chooseText(RU("Нет"), "None"), 0, -1});
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].name.empty()) p.entries.push_back({list[i].name, list[i].colour, static_cast<int>(i)});
  p.enabled = p.entries.size() > 1;
  int chosen = 0;
  if (p.enabled)
    for (size_t i = 1; i < p.entries.size(); ++i)
      if (p.entries[i].name == currentName) {
        chosen = static_cast<int>(i);
        break;
      }
  p.Choose(chosen);
  return p;
}

ColourListTexts GoodsTypeTexts() {
  return {RU("Создание нового типа товаров"), RU("Тип:"), RU("Изменение типа"), RU("Удалить ")};
}

ColourListTexts TemplateTypeTexts() {
  return {RU("Создание нового типа"), RU("Тип:"), RU("Изменение типа"), RU("Удалить ")};
}

ColourListTexts MoneyCategoryTexts() {
  using util::chooseText;
  return {chooseText(RU("Создание нового типа"), "Type creation"), chooseText(RU("Тип:"), "Type:"),
          chooseText(RU("Изменение типа"), "Type changes"),
          chooseText(RU("Удалить тип: "), "Do you want to delete type: ")};
}

bool AddColourEntry(ColourList& list, Picker& picker, const ColourListTexts& texts, const EditValueFn& edit) {
  std::string name;
  int32_t colour = 0;
  // The dialog starts with colour 0 and an empty name. A missing function counts as cancelled.
  if (!edit || !edit(texts.createTitle, texts.label, colour, name, picker.Texts())) return false;
  AddSC(list, name, colour);
  picker = UpdateType(name, list);
  return true;
}

bool ChangeColourEntry(ColourList& list, Picker& picker, const ColourListTexts& texts, const EditValueFn& edit) {
  if (picker.chosen <= 0) return false;
  // The chosen drop-down text is looked up again in the list, ignoring case, to find its position.
  const int position = GetSC(list, picker.ChosenText());
  if (position < 0 || !edit) return false;
  store::TSC& entry = list[static_cast<size_t>(position)];
  std::string name = entry.name;
  int32_t colour = entry.colour;
  if (!edit(texts.changeTitle, texts.label, colour, name, picker.Texts())) return false;
  entry.name = name;
  entry.colour = colour;
  picker = UpdateType(name, list);
  return true;
}

bool DeleteColourEntry(ColourList& list, Picker& picker, const ColourListTexts& texts, util::Ui& ui) {
  if (picker.chosen <= 0) return false;
  const std::string name = picker.ChosenText();
  if (!ui.MessageBoxYN(texts.deletePrefix + name + " ?")) return false;
  DeleteSC(list, GetSC(list, name));
  // No used entry has an empty name, so the refilled picker has "Нет" chosen.
  picker = UpdateType({}, list);
  return true;
}

}  // namespace vondrel::views
