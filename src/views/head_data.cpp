/*
 * Builds the tab strips of the view modes and keeps the optional filter tab in step. Make copies
 * each text into both name and displayName. When the last entry is the filter, Make leaves it
 * outside visibleCount. Visible clamps that count to the real entries, and EntryAt maps a strip x
 * to a tab through the fixed tab width. ShowFilterEntry and HideFilterEntry move visibleCount
 * across the last entry.
 */
#include "views/head_data.h"

#include <initializer_list>

#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::views {
namespace {

struct EntryDef {
  std::string name;
  int32_t value;
};

// With filterLast set, five entries give visibleCount 4: the filter tab exists but is not shown.
THeadData Make(std::initializer_list<EntryDef> defs, bool filterLast) {
  THeadData s;
  // displayName starts equal to name and flag starts at 0, so only strips that shorten names later
  // make them differ.
  for (const EntryDef& d : defs) s.entries.push_back({d.name, d.name, d.value, 0});
  s.hasFilterEntry = filterLast;
  s.visibleCount = static_cast<int32_t>(s.entries.size()) - (filterLast ? 1 : 0);
  return s;
}

}  // namespace

int THeadData::Visible() const {
  const int n = static_cast<int>(entries.size());
  // visibleCount is a plain field, so it is clamped: a negative count gives 0 and a count past the
  // entries gives their number.
  return visibleCount < 0 ? 0 : (visibleCount > n ? n : visibleCount);
}

// With tabWidth 120, x 250 gives tab 2. An index at or past Visible() is bare strip and gives -1,
// and a tabWidth of 0 or less returns -1 before dividing.
int THeadData::EntryAt(int x) const {
  if (x < 0 || tabWidth <= 0) return -1;
  const int i = x / tabWidth;
  return i < Visible() ? i : -1;
}

THeadData MailStrip() {
  return Make({{RU("Полученные"), -1}, {RU("Отправленнные"), -1}, {RU("Созданные"), -1}, {RU("Удаленные"), -1},
               {RU("Фильтр"), -1}},
              true);
}

THeadData ClientStrip() {
  // The group tabs show the group icons (24 + group).
  THeadData s = Make({{RU("Все"), -1}, {RU("Клиенты"), 25}, {RU("Партнеры"), 26}, {RU("Разные"), 27},
                      {RU("Фильтр"), -1}},
                     true);
  s.valueIsIcon = true;
  return s;
}

THeadData OrderStrip() {
  return Make({{RU("Все"), -1}, {RU("Выполненные"), -1}, {RU("Отмененные"), -1}, {RU("Разные"), -1},
               {RU("Фильтр"), -1}},
              true);
}

THeadData SalesReportStrip() {
  // There is no filter entry here, so all seven report tabs stay visible.
  return Make({{RU("Глобальный"), 1}, {RU("Продукты"), 2}, {RU("Регистраторы"), 3}, {RU("Аффилиаторы"), 4},
               {RU("Предложения"), 5}, {RU("Страны"), 6}, {RU("Деньги"), 7}},
              false);
}

THeadData LogStrip() {
  using util::chooseText;
  return Make({{chooseText(RU("Лог"), "Logs"), 0},
               {chooseText(RU("Трафик"), "Traffic"), 8},
               {chooseText(RU("Страны"), "Countries"), 9},
               {chooseText(RU("Файлы"), "Files"), 10},
               {chooseText(RU("Рефереры"), "Referrers"), 11},
               {chooseText(RU("Поисковики"), "Search Engines"), 12},
               {chooseText(RU("ЮзерАгенты"), "UserAgents"), 13},
               {chooseText(RU("Фильтр"), "Filter"), 14}},
              true);
}

THeadData TemplateStrip() {
  return Make({{RU("Все"), -1}, {RU("Шаблоны"), -1}, {RU("Письма"), -1}, {RU("Разные"), -1}, {RU("Фильтр"), -1}},
              true);
}

THeadData MoneyStrip() {
  using util::chooseText;
  THeadData s = Make({{chooseText(RU("Все"), "All"), -1},
                      {chooseText(RU("Доходы"), "Income"), 40},
                      {chooseText(RU("Расходы"), "Expense"), 41},
                      {chooseText(RU("Товары"), "Goods"), 42},
                      {chooseText(RU("Фильтр"), "Filter"), -1}},
                     true);
  s.valueIsIcon = true;
  return s;
}

// Strips built without a filter entry already have this count, so calling it on them changes
// nothing.
void ShowFilterEntry(THeadData& strip) { strip.visibleCount = static_cast<int32_t>(strip.entries.size()); }

void HideFilterEntry(THeadData& strip, int32_t& currentTab) {
  // Strips without a filter entry, and empty strips, are left alone; this also keeps filterTab
  // from becoming -1.
  if (!strip.hasFilterEntry || strip.entries.empty()) return;
  const int32_t filterTab = static_cast<int32_t>(strip.entries.size()) - 1;
  strip.visibleCount = filterTab;
  // A mode left on the now hidden tab would point past the visible ones, so it falls back to tab
  // 0.
  if (currentTab == filterTab) currentTab = 0;
}

}  // namespace vondrel::views
