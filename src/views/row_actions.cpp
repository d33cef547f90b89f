/*
 * Maps each action tag to its menu caption, builds menu entries from tags, and runs the handler
 * registered for a chosen entry. AddMenuButton takes its caption from ActionCaption and drops tags
 * with no caption. ActionDispatcher keeps one handler slot per tag. MenuButtonClick calls that
 * handler and then the afterAction hook.
 */
#include "views/row_actions.h"

#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::views {

std::string ActionCaption(int tag) {
  using util::chooseText;
  switch (tag) {
    case 0: return chooseText(RU("Копировать"), "Copy");
    case 1: return chooseText(RU("Добавить Заметку"), "Add Note");
    case 2: return chooseText(RU("Изменить Заметку"), "Change Note");
    case 3: return chooseText(RU("Удалить Заметку"), "Delete Note");
    case 4: return "Full";
    case 5: return "Short";
    case 8:
    case 9:
    // Tags 8, 9 and 10 share one caption. AddMenuButton adds the address prefix after it as the
    // suffix.
    case 10: return chooseText(RU("IP Фильтр "), "IP filter ");
    case 11: return chooseText(RU("Лог фильтр по Заметке"), "Note filter");
    case 12: return RU("Лог фильтр по Клиенту");
    case 13:
    case 14: return "WHOIS: ";
    case 18: return RU("Удалить");
    case 19: return RU("Удалить сообщение");
    case 20: return RU("Создать документы");
    case 21: return RU("Изменить заголовок");
    case 24: return RU("Отменить Удаление");
    case 25: return RU("Изменить статус - Клиенты");
    case 26: return RU("Изменить статус - Партнеры");
    case 27: return RU("Изменить статус - Разные");
    case 28: return RU("Изменить статус - Выполненные");
    case 29: return RU("Изменить статус - Отмененные");
    case 30: return RU("Изменить статус - Разные");
    case 31: return RU("Прикрепить к последнему заказу");
    case 32: return RU("Прикрепить скопированные к заказу");
    case 33: return RU("Копировать Письмо");
    case 34: return RU("Прикрепить скопированные к пользователю");
    case 35: return RU("Создать заказ на базе выделенного");
    case 36: return RU("Отсоеденить заказ");
    case 37: return RU("Копировать Пользователя");
    case 38: return RU("Присоеденить скопированные к активному");
    case 39: return RU("Создать пользователя по письму");
    case 40: return RU("Отсоединить от пользователя");
    case 43: return RU("Пока не отправлять");
    case 44: return RU("На отправку");
    case 45: return RU("Изменить письмо");
    case 46: return RU("Редактировать данные клиента");
    case 47: return RU("Показать заказы клиента");
    case 48: return RU("Показать письма клиента");
    case 49: return RU("Переместить в конец");
    case 50: return RU("Изменить папку пользователя");
    case 51: return RU("Сбросить папку пользователя");
    case 52: return chooseText(RU("Фильтр по типу"), "Filter by type");
    case 53: return ActionCaption53(false);
    case 54: return RU("Сохранить <");
    case 55: return RU("Сохранить все вложения");
    case 56: return "-";
    case 57: return "MB";
    case 58: return "KB";
    case 59: return "Byte";
    // The empty caption makes AddMenuButton skip the tag.
    default: return {};
  }
}

std::string ActionCaption53(bool statusShown) {
  return statusShown ? util::chooseText(RU("НЕ отображать Статус в реквесте"), "Hide Status in Request")
                     : util::chooseText(RU("Отображать Статус в реквесте"), "Show Status in Request");
}

void AddMenuButton(RowMenu& menu, int tag, const std::string& hoveredText, const std::string& suffix) {
  if (tag < 0 || tag >= kActionTags) return;
  // Copy is offered only when there is hovered text to copy.
  if (tag == kActCopy && hoveredText.empty()) return;
  MenuEntry e;
  e.tag = tag;
  e.caption = ActionCaption(tag);
  if (e.caption.empty()) return;
  // The separator is recognised by its caption, so tag 56 is the only tag that becomes a
  // separator.
  e.separator = e.caption == "-";
  // The suffix is kept apart in argument, so that a handler can use it without parsing the
  // caption.
  e.argument = suffix;
  e.caption += suffix;
  // Tag 54's caption ends in "<", so the suffix comes out wrapped in angle brackets.
  if (tag == 54) e.caption += ">";
  menu.push_back(std::move(e));
}

void ActionDispatcher::Register(int tag, Handler handler) {
  // Out-of-range tags are ignored without error, and a second Register for a tag replaces the
  // first handler.
  if (tag >= 0 && tag < kActionTags) handlers_[tag] = std::move(handler);
}

bool ActionDispatcher::Registered(int tag) const { return tag >= 0 && tag < kActionTags && handlers_[tag]; }

bool ActionDispatcher::MenuButtonClick(const MenuEntry& entry) {
  // Returns before the afterAction hook runs, so nothing is rebuilt or repainted for a separator
  // or an unhandled tag.
  if (entry.separator || !Registered(entry.tag)) return false;
  handlers_[entry.tag](entry);
  if (afterAction) afterAction(entry.tag);
  return true;
}

}  // namespace vondrel::views
