/*
 * Provides the default colour settings and the names of the named colours in the interface
 * language. It also holds the fallback that puts the defaults into a colour array where nothing is
 * set.
 */
#include "views/colours.h"

#include <algorithm>

#include "util/cp1251.h"
#include "util/lang.h"
#include "views/canvas.h"

namespace vondrel::views {

Colours DefaultColours() {
  // The array is value-initialised, so entries 14..19 stay 0.
  Colours c{};
  c[kColLogsSite] = Rgb(0, 0, 200);
  c[kColLogsImage] = Rgb(200, 180, 0);
  c[kColLogsPostHead] = Rgb(0, 200, 0);
  c[kColLogsError] = Rgb(255, 0, 0);
  c[kColLogsNote] = Rgb(240, 255, 240);
  c[kColEvenRow] = Rgb(245, 245, 245);
  c[kColDetailRow] = Rgb(250, 250, 250);
  c[kColSelect] = Rgb(240, 240, 255);
  c[kColActive] = Rgb(235, 235, 255);
  c[kColReportBar] = Rgb(200, 200, 250);
  c[kColActiveOrder] = Rgb(244, 255, 244);
  c[kColMenu] = Rgb(190, 195, 195);
  c[kColHeader] = Rgb(220, 225, 225);
  c[kColForm] = Rgb(255, 255, 255);
  return c;
}

std::string ColourName(int index) {
  switch (index) {
    case kColLogsSite: return util::chooseText(RU("Логи: Сайт"), "Logs: Site");
    case kColLogsImage: return util::chooseText(RU("Логи: Картинки"), "Logs: Image");
    case kColLogsPostHead: return util::chooseText(RU("Логи: POST, HEAD"), "Logs: POST, HEAD");
    case kColLogsError: return util::chooseText(RU("Логи: Error"), "Logs: Error");
    case kColLogsNote: return util::chooseText(RU("Логи: Заметки"), "Logs: Note");
    case kColEvenRow: return util::chooseText(RU("Фон у четных строк"), "Even string background");
    case kColDetailRow: return util::chooseText(RU("Фон строки в детальном логе"), "Detailed log string background");
    case kColSelect: return util::chooseText(RU("Фон выделения"), "Select background");
    case kColActive: return util::chooseText(RU("Фон активного выделения"), "Active background");
    case kColReportBar: return util::chooseText(RU("Бар в статистике"), "Report bar");
    case kColActiveOrder: return util::chooseText(RU("Активный заказ"), "Active order");
    case kColMenu: return util::chooseText(RU("Фон меню"), "Menu background");
    case kColHeader: return util::chooseText(RU("Заголовок"), "Header");
    case kColForm: return util::chooseText(RU("Цвет формы"), "Form color");
    // Indices 14..19, and any other value not listed, get an empty name.
    default: return {};
  }
}

void EnsureColours(Colours& colours) {
  // Only an array whose every entry is 0 is replaced, and then as a whole. A single non-zero
  // colour keeps every value, zeros included.
  if (std::all_of(colours.begin(), colours.end(), [](int32_t c) { return c == 0; })) colours = DefaultColours();
}

}  // namespace vondrel::views
