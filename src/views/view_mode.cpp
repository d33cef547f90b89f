/*
 * Holds the built-in column tables of the view modes and writes them into a ViewModes array.
 * DefineViewModes first empties every mode's table, then gives each defined mode its columns as
 * (title, width, type) triples. Set copies the triples into the leading TColumn slots, counts them
 * and resets the slots left over. Only columns and columnCount change, so listRows, scrollTop,
 * currentTab and the other state fields keep their values across a redefinition. Some titles are
 * chosen by chooseText, so the interface language must be set before it runs.
 */
#include "views/view_mode.h"

#include <initializer_list>

#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::views {
namespace {

// One column as defined: title, width in pixels, with 0 marking the fill column, and a ColumnType
// value.
struct ColumnDef {
  std::string title;
  int32_t width;
  int32_t type;
};

// Short aliases keep each table row to one (title, width, type) triple.
constexpr int32_t T = kColumnText;
constexpr int32_t R = kColumnNumber;
constexpr int32_t B = kColumnBar;

// Rebuilds m's table from defs in order. An empty list leaves the mode with no columns.
void Set(TViewMode& m, std::initializer_list<ColumnDef> defs) {
  m.columnCount = 0;
  for (const ColumnDef& d : defs) {
    TColumn& c = m.columns[m.columnCount++];
    // Resetting the slot first also returns numberWidth and minWidth to their defaults, not only
    // the three defined fields.
    c = TColumn{};
    c.title = d.title;
    c.width = d.width;
    c.columnType = d.type;
  }
  // Clears the slots past the new count, so a shorter table leaves no titles or widths from an
  // earlier one.
  for (int i = m.columnCount; i < kMaxColumns; ++i) m.columns[i] = TColumn{};
}

}  // namespace

void DefineViewModes(ViewModes& modes) {
  using util::chooseText;
  // Empties all 23 modes first, so modes without a table below end with zero columns even if they
  // had some before.
  for (TViewMode& m : modes) Set(m, {});
  // Mode 0 has seven columns; the last, with width 0, is the fill column.
  Set(modes[0], {{"", 30, T}, {"", 25, T}, {"", 25, T}, {"", 25, T}, {RU("От"), 240, T}, {RU("Тема"), 400, T},
                 {RU("Получено"), 0, T}});
  Set(modes[1], {{"", 30, T}, {RU("Дата"), 65, T}, {RU("Состояние"), 80, T}, {RU("Имя"), 150, T},
                 {"email", 120, T}, {RU("Страна"), 25, T}, {RU("Город"), 110, T}, {RU("Адрес"), 110, T},
                 {RU("Телефон"), 75, T}, {RU("Заказ"), 40, T}, {RU("Товар"), 90, T}, {RU("Сумма"), 50, R},
                 {RU("Заметки"), 70, T}, {RU("Номер накладной"), 70, T}, {RU("Цена доставки"), 40, R},
                 {RU("Отправлен"), 65, T}, {RU("Доставка (дни)"), 0, T}});
  Set(modes[2], {{"", 30, T}, {"", 25, T}, {RU("Дата"), 65, T}, {RU("Состояние"), 65, T}, {RU("Номер"), 40, T},
                 {RU("Товар"), 90, T}, {RU("Колличество"), 25, R}, {RU("Сумма"), 45, R},
                 {RU("Способ оплаты"), 60, T}, {RU("Оплата через"), 75, T}, {RU("Имя"), 100, T},
                 {RU("Емаил"), 110, T}, {RU("Страна"), 25, T}, {RU("Город"), 95, T}, {RU("Адрес"), 85, T},
                 {RU("Телефон"), 25, T}, {RU("Номер накладной"), 70, T}, {RU("Цена доставки"), 40, R},
                 {RU("Отправлен"), 65, T}, {RU("Доставка (дни)"), 0, T}});
  Set(modes[3], {{"", 180, T}, {RU("Колличество"), 180, B}, {RU("Сумма"), 220, B}, {RU("Прибыль"), 150, B},
                 {"", 0, T}});
  Set(modes[4], {{"IP", 95, T}, {"Country", 25, T}, {"Log In", 55, T}, {"Time", 45, T}, {"Request", 180, T},
                 {"Size", 55, R}, {"Referer", 300, T}, {"User Agent", 550, T}});
  Set(modes[5], {{"", 420, T}, {"Visitors", 250, B}, {"Traffic", 250, B}});
  Set(modes[6], {{RU("Назвение"), 400, T}, {RU("Шт."), 40, R}, {RU("Цена"), 55, R}, {RU("Расход"), 55, R},
                 {RU("Прибыль"), 55, R}, {RU("Вес"), 40, R}, {RU("Заметки"), 0, T}});
  Set(modes[7], {{"", 30, T}, {"", 25, T}, {RU("Адрес"), 300, T}, {RU("Имя"), 0, T}});
  Set(modes[8], {{"", 30, T}, {RU("Дата"), 95, T}, {RU("Откуда"), 200, T}, {RU("Тема"), 180, T},
                 {RU("Размер"), 50, T}, {RU("Сервер"), 200, T}, {RU("Получить"), 70, T}, {RU("Удалить"), 0, T}});
  Set(modes[9], {{"", 25, T}, {RU("Назвение"), 300, T}, {RU("Сер. Номер"), 80, T}, {RU("Вес"), 40, R},
                 {RU("Цена"), 55, R}, {RU("Шт."), 40, R}, {RU("Всего"), 55, R}});
  // Modes 10 and 11 choose each title by interface language through chooseText; the other tables
  // use fixed titles.
  Set(modes[10], {{"", 30, T},
                  {chooseText(RU("Дата"), "Date"), 65, T},
                  {chooseText(RU("Название"), "Name"), 400, T},
                  {chooseText(RU("Сумма"), "Amount"), 80, R},
                  {chooseText(RU("Тип"), "Type"), 120, T},
                  {chooseText(RU("Заметки"), "Note"), 0, T}});
  Set(modes[11], {{chooseText(RU("Файлы"), "Files"), 0, T},
                  {chooseText(RU("Размер"), "Size"), 60, T},
                  {chooseText(RU("Дата"), "Date"), 100, T},
                  {"", 25, T}});
  Set(modes[16], {{"", 30, T}, {RU("Название"), 400, T}, {RU("Текст"), 0, T}});
}

}  // namespace vondrel::views
