/*
 * Checks DefineViewModes against an independent copy of every mode's column table, in both
 * interface languages, and checks that defining leaves each mode's run-time state alone. Expected
 * builds one table per mode, empty for the modes without a definition. The first test compares the
 * column count, then each column's title, width and type, then checks that slots past the count
 * have empty titles.
 */
#include "views/view_mode.h"

#include <gtest/gtest.h>

#include <vector>

#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::views {
namespace {

// One expected column: title, width in pixels, and a ColumnType value.
struct Col {
  std::string title;
  int width;
  int type;
};
using Table = std::vector<Col>;

constexpr int T = kColumnText, R = kColumnNumber, B = kColumnBar;

// Every mode's column table as the program defines it; modes 12 to 15 and
// 17 to 22 get theirs from their producers.
std::vector<Table> Expected(bool english) {
  // Mirrors the language choice: the English text when english is set, else the Russian one.
  auto ch = [english](const std::string& ru, const char* en) { return english ? std::string(en) : ru; };
  // All 23 modes get a table, and those not filled below stay empty, so zero columns are expected
  // for them.
  std::vector<Table> t(kViewModes);
  t[0] = {{"", 30, T}, {"", 25, T}, {"", 25, T}, {"", 25, T}, {RU("От"), 240, T}, {RU("Тема"), 400, T},
          {RU("Получено"), 0, T}};
  t[1] = {{"", 30, T},           {RU("Дата"), 65, T},   {RU("Состояние"), 80, T},       {RU("Имя"), 150, T},
          {"email", 120, T},     {RU("Страна"), 25, T}, {RU("Город"), 110, T},          {RU("Адрес"), 110, T},
          {RU("Телефон"), 75, T}, {RU("Заказ"), 40, T},  {RU("Товар"), 90, T},           {RU("Сумма"), 50, R},
          {RU("Заметки"), 70, T}, {RU("Номер накладной"), 70, T}, {RU("Цена доставки"), 40, R},
          {RU("Отправлен"), 65, T}, {RU("Доставка (дни)"), 0, T}};
  t[2] = {{"", 30, T},           {"", 25, T},           {RU("Дата"), 65, T},           {RU("Состояние"), 65, T},
          {RU("Номер"), 40, T},   {RU("Товар"), 90, T},   {RU("Колличество"), 25, R},    {RU("Сумма"), 45, R},
          {RU("Способ оплаты"), 60, T}, {RU("Оплата через"), 75, T}, {RU("Имя"), 100, T}, {RU("Емаил"), 110, T},
          {RU("Страна"), 25, T},  {RU("Город"), 95, T},   {RU("Адрес"), 85, T},          {RU("Телефон"), 25, T},
          {RU("Номер накладной"), 70, T}, {RU("Цена доставки"), 40, R}, {RU("Отправлен"), 65, T},
          {RU("Доставка (дни)"), 0, T}};
  t[3] = {{"", 180, T}, {RU("Колличество"), 180, B}, {RU("Сумма"), 220, B}, {RU("Прибыль"), 150, B}, {"", 0, T}};
  t[4] = {{"IP", 95, T},      {"Country", 25, T}, {"Log In", 55, T},   {"Time", 45, T},
          {"Request", 180, T}, {"Size", 55, R},    {"Referer", 300, T}, {"User Agent", 550, T}};
  t[5] = {{"", 420, T}, {"Visitors", 250, B}, {"Traffic", 250, B}};
  t[6] = {{RU("Назвение"), 400, T}, {RU("Шт."), 40, R}, {RU("Цена"), 55, R}, {RU("Расход"), 55, R},
          {RU("Прибыль"), 55, R}, {RU("Вес"), 40, R}, {RU("Заметки"), 0, T}};
  t[7] = {{"", 30, T}, {"", 25, T}, {RU("Адрес"), 300, T}, {RU("Имя"), 0, T}};
  t[8] = {{"", 30, T},          {RU("Дата"), 95, T},    {RU("Откуда"), 200, T},  {RU("Тема"), 180, T},
          {RU("Размер"), 50, T}, {RU("Сервер"), 200, T}, {RU("Получить"), 70, T}, {RU("Удалить"), 0, T}};
  t[9] = {{"", 25, T}, {RU("Назвение"), 300, T}, {RU("Сер. Номер"), 80, T}, {RU("Вес"), 40, R},
          {RU("Цена"), 55, R}, {RU("Шт."), 40, R}, {RU("Всего"), 55, R}};
  t[10] = {{"", 30, T},
           {ch(RU("Дата"), "Date"), 65, T},
           {ch(RU("Название"), "Name"), 400, T},
           {ch(RU("Сумма"), "Amount"), 80, R},
           {ch(RU("Тип"), "Type"), 120, T},
           {ch(RU("Заметки"), "Note"), 0, T}};
  // The files table starts with its fill column (width 0) rather than ending with it.
  t[11] = {{ch(RU("Файлы"), "Files"), 0, T}, {ch(RU("Размер"), "Size"), 60, T}, {ch(RU("Дата"), "Date"), 100, T}, {"", 25, T}};
  t[16] = {{"", 30, T}, {RU("Название"), 400, T}, {RU("Текст"), 0, T}};
  return t;
}

TEST(ViewModeTest, ColumnTablesOfEveryModeInBothLanguages) {
  // Language 0 gives the Russian titles and 1 the English ones, matching Expected(lang == 1).
  for (uint8_t lang : {0, 1}) {
    // Sets the interface language for this pass before the tables are defined.
    util::ScopedLanguage language(lang);
    ViewModes modes;
    // A stale count on a mode without a definition must be reset to 0.
    modes[12].columnCount = 3;  // leftovers of an earlier definition go
    DefineViewModes(modes);
    const std::vector<Table> expected = Expected(lang == 1);
    for (int mode = 0; mode < kViewModes; ++mode) {
      const TViewMode& m = modes[mode];
      const Table& want = expected[mode];
      // ASSERT ends the test on a count mismatch, before the column loop reads slots that should
      // not be in use.
      ASSERT_EQ(m.columnCount, static_cast<int>(want.size())) << "mode " << mode;
      for (size_t i = 0; i < want.size(); ++i) {
        const TColumn& c = m.columns[i];
        EXPECT_EQ(c.title, want[i].title) << "mode " << mode << " column " << i + 1;
        EXPECT_EQ(c.width, want[i].width) << "mode " << mode << " column " << i + 1;
        EXPECT_EQ(c.columnType, want[i].type) << "mode " << mode << " column " << i + 1;
      }
      // Slots past the count must carry no title left from an earlier definition.
      for (int i = m.columnCount; i < kMaxColumns; ++i) EXPECT_TRUE(m.columns[i].title.empty());
    }
  }
}

TEST(ViewModeTest, DefiningKeepsTheModesState) {
  ViewModes modes;
  // State fields set before defining must keep their values, since only the column tables are
  // rewritten.
  modes[4].listRows = 12;
  modes[4].currentTab = 3;
  modes[10].scrollTop = 7;
  DefineViewModes(modes);
  EXPECT_EQ(modes[4].listRows, 12);
  EXPECT_EQ(modes[4].currentTab, 3);
  EXPECT_EQ(modes[10].scrollTop, 7);
}

}  // namespace
}  // namespace vondrel::views
