/*
 * Builds the main window's menus, menu items, separators, tool buttons, dividers and search-panel
 * controls as one table, in the order the shell creates its widgets, and answers lookups on it.
 * The helpers in the anonymous namespace fill the aggregate's fields for each kind, so Build reads
 * as a flat list: first the menu-bar menus, then each menu's entries, then the tool bar and the
 * search panel. MainControls keeps the table in a function-local static that is built on the first
 * call. FindMainControl, CaptionOf, HintOf and IsVisible all read entries of that table; the texts
 * follow util::interfaceLanguage and the visibility follows util::logEdition.
 */
#include "core/main_controls.h"

#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::core {
namespace {

using K = ControlKind;

// A menu command with both captions and no hints. visible defaults to true, and false is passed
// only for full-edition commands that still have English captions.
MainControl Item(const char* name, const char* parent, const std::string& ru, const char* en, bool visible = true) {
  return {name, K::MenuItem, parent, ru, {}, en, {}, visible};
}
// A menu command shown only when util::logEdition is 0. It has no English caption, so CaptionOf
// returns the Russian text in either language, and an omitted Russian text leaves the caption
// empty.
MainControl Hidden(const char* name, const char* parent, const std::string& ru = {}) {
  return {name, K::MenuItem, parent, ru, {}, {}, {}, false};
}
// Separators carry no text and are built invisible, so only the full edition shows them.
MainControl Sep(const char* name, const char* parent) { return {name, K::Separator, parent, {}, {}, {}, {}, false}; }
// A tool button shown in every edition. Its parent stays empty because the tool bar, not a menu,
// holds it.
MainControl Button(const char* name, const std::string& ru, const std::string& ruHint, const char* en,
                   const char* enHint) {
  return {name, K::ToolButton, "", ru, ruHint, en, enHint, true};
}
// A button of the full edition; the mail and client/order texts are Russian only.
MainControl FullButton(const char* name, const std::string& ru, const std::string& ruHint, const char* en = "",
                       const char* enHint = "") {
  return {name, K::ToolButton, "", ru, ruHint, en, enHint, false};
}
// Takes the entry by value, sets its keys and returns it, so it can wrap any helper's result
// inside push_back.
MainControl Shortcut(MainControl c, const char* keys) {
  c.shortcut = keys;
  return c;
}

// Menus are pushed before their items, so each parent name appears earlier in the table than its
// children when the shell walks it in order.
std::vector<MainControl> Build() {
  std::vector<MainControl> t;
  // Menu bar.
  t.push_back({"File1", K::Menu, "", RU("Файл"), {}, "File", {}, true});
  t.push_back({"Edit5", K::Menu, "", RU("Правка"), {}, "Edit", {}, true});
  t.push_back({"Log1", K::Menu, "", "Log", {}, "Log", {}, true});
  // The whole Mail menu is full-edition only and has no English caption, so it keeps the Russian
  // text in both languages.
  t.push_back({"Mail1", K::Menu, "", RU("Почта"), {}, {}, {}, false});
  // An Item with parent "" sits straight on the menu bar as a command, not as a menu that opens.
  t.push_back(Item("Settings1", "", RU("Установки"), "Settings"));

  // Mail (the receiving, sending, compose, template and mass-mailing
  // commands, and the shown mail's text mode).
  t.push_back(Hidden("GetMail1", "Mail1", RU("Получить почту")));
  t.push_back(Hidden("SendMail1", "Mail1", RU("Отправить почту")));
  t.push_back(Sep("MailSep1", "Mail1"));
  t.push_back(Hidden("NewMail1", "Mail1", RU("Создать новое письмо")));
  t.push_back(Hidden("Reply1", "Mail1", RU("Ответить")));
  t.push_back(Hidden("ReplyQuote1", "Mail1", RU("Ответить > (включить оригинальное письмо)")));
  t.push_back(Hidden("Resend1", "Mail1", RU("Послать письмо еще раз")));
  t.push_back(Sep("MailSep2", "Mail1"));
  t.push_back(Hidden("Templates1", "Mail1", RU("Шаблоны")));
  t.push_back(Sep("MailSep3", "Mail1"));
  t.push_back(Shortcut(Hidden("MassAdd1", "Mail1", RU("Добавить в рассылку")), "Ctrl+X"));
  t.push_back(Hidden("MassCreate1", "Mail1", RU("Создать письмо на рассылку")));
  t.push_back(Hidden("MassList1", "Mail1", RU("Адреса для рассылки")));
  t.push_back(Hidden("MassShow1", "Mail1", RU("Показать добавленных в рассылку")));
  t.push_back(Sep("MailSep4", "Mail1"));
  t.push_back(Shortcut(Hidden("MailTextMode", "Mail1", RU("Отображать в текстовом формате")), "Ctrl+T"));
  // The helpers take no checkable argument, so it is set on t.back(), the entry just pushed.
  t.back().checkable = true;

  // File.
  t.push_back(Item("NewDomen1", "File1", RU("Создать аккаунт"), "New"));
  t.push_back(Item("N40", "File1", RU("Изменить аккаунт"), "Edit"));
  t.push_back(Item("N58", "File1", RU("Список аккаунтов"), "List"));
  t.push_back(Item("DeleteAccount1", "File1", RU("Удалить аккаунт"), "Delete"));
  t.push_back(Sep("N1", "File1"));
  t.push_back(Hidden("N20", "File1", RU("Создать Клиента")));
  t.push_back(Hidden("N21", "File1", RU("Создать Заказ")));
  t.push_back(Hidden("N50", "File1", RU("Тестовый Заказ")));
  t.push_back(Hidden("N30", "File1", RU("Редактировать Клиента")));
  t.push_back(Hidden("N32", "File1", RU("Редактировать Заказ")));
  t.push_back(Hidden("N61", "File1", RU("Создать папку пользователя")));
  t.push_back(Sep("N3", "File1"));
  t.push_back(Hidden("N2", "File1", RU("Импорт писем (*.EML)")));
  t.push_back(Hidden("TXT1", "File1", RU("Импорт заказов (*.TXT)")));
  t.push_back(Hidden("N42", "File1", RU("Открыть документы")));
  t.push_back(Sep("N22", "File1"));
  t.push_back(Item("N24", "File1", RU("Создать резервную копию"), "Create backup"));
  t.push_back(Item("N25", "File1", RU("Восстановить данные"), "Recover backup"));
  t.push_back(Sep("N31", "File1"));
  t.push_back(Hidden("RES1", "File1", RU("Создать .RES")));
  t.push_back(Hidden("Countrydat1", "File1", RU("Создать Country.dat")));
  t.push_back(Sep("N34", "File1"));
  t.push_back(Item("Exit1", "File1", "Exit", "Exit"));

  // Edit.
  t.push_back(Item("N33", "Edit5", RU("Поиск"), "Search"));
  t.push_back(Sep("N41", "Edit5"));
  t.push_back(Shortcut(Hidden("N35", "Edit5", RU("Выделить")), "Ctrl+["));
  t.push_back(Shortcut(Hidden("N36", "Edit5", RU("Сбросить выделение")), "Ctrl+]"));
  t.push_back(Hidden("N47", "Edit5", RU("Показать выделенные")));
  t.push_back(Sep("N52", "Edit5"));
  t.push_back(Item("N60", "Edit5", RU("Показывать панель инструментов"), "ToolBar"));
  t.back().checkable = true;
  t.push_back(Item("N63", "Edit5", RU("Показывать список сайтов"), "Accounts List"));
  t.back().checkable = true;
  t.push_back(Sep("N54", "Edit5"));
  // The client and order views (full edition).
  t.push_back(Item("ClientsView1", "Edit5", RU("Клиенты"), "Clients", false));
  t.push_back(Item("OrdersView1", "Edit5", RU("Заказы"), "Orders", false));
  t.push_back(Item("N49", "Edit5", RU("Денежные операции"), "Money"));
  t.push_back(Hidden("N7", "Edit5", RU("Продукты")));
  t.push_back(Hidden("N16", "Edit5", RU("Товары")));
  t.push_back(Hidden("N17", "Edit5", RU("Прайс")));
  t.push_back(Hidden("N51", "Edit5", RU("Обновить состояние доставки")));

  // Log.
  t.push_back(Item("LoadLog1", "Log1", RU("Логи"), "Add log files"));
  t.push_back(Item("N23", "Log1", RU("Скачать Логи с сервера"), "Download log files"));
  t.push_back(Item("N27", "Log1", RU("Обработать Логи"), "Process log files"));
  t.push_back(Item("N56", "Log1", RU("Перечитать Лог базы"), "Read log data"));
  t.push_back(Item("N64", "Log1", RU("Интервал чтения"), "Read interval"));
  t.push_back(Sep("N62", "Log1"));
  t.push_back(Hidden("N59", "Log1", RU("Переделать лог базы")));
  // Log filters by clients and notes.
  t.push_back(Hidden("N53", "Log1", RU("Лог фильтр по всем Клиентам")));
  t.push_back(Hidden("N55", "Log1", RU("Лог фильтр по всем Заметкам")));
  t.push_back(Hidden("N57", "Log1", RU("Показать только первое посещение для всех Клиентов")));

  // Tool bar: the five visible buttons first, then the hidden ones.
  t.push_back(Button("ToolButton1", RU("Сайт"), RU("Создать сайт"), "New", "Create new account"));
  t.push_back(Button("ToolButton2", RU("Логи"), RU("Лог файлы сайта"), "Log", "Add log files"));
  t.push_back(Button("ToolButton7", RU("Релоад"), RU("Обработать логи"), "Process", "Process log files"));
  t.push_back(Button("ToolButton8", RU("Скачать"), RU("Загрузить логи из интернета"), "Download",
                     "Download log files"));
  // Dividers are invisible outside the full edition, like the FullButton entries between them.
  t.push_back({"ToolButton17", K::ToolDivider, "", {}, {}, {}, {}, false});
  t.push_back(FullButton("ToolButton4", RU("Почта"), RU("Почта"), "Mail", "Mail"));
  // Without English texts, CaptionOf and HintOf fall back to the Russian caption and hint even in
  // English.
  t.push_back(FullButton("ToolButton5", RU("Получить"), RU("Проверить почту на сервере")));
  t.push_back(FullButton("ToolButton6", RU("Отправить"), RU("Отправить письма")));
  t.push_back(FullButton("ToolButton9", RU("Письмо"), RU("Создать новое письмо")));
  t.push_back(FullButton("ToolButton10", RU("Ответить >"), RU("Включить в ответ оригинальное письмо")));
  t.push_back(FullButton("ToolButton11", RU("Повтор"), RU("Создать копию выбранного письма")));
  t.push_back(FullButton("ToolButton12", RU("Клиент"), RU("Создать Клиента")));
  t.push_back(FullButton("ToolButton13", RU("Заказ"), RU("Создать Заказ")));
  t.push_back(FullButton("ToolButton14", RU("Прайс"), RU("Прайс")));
  t.push_back(FullButton("ToolButton15", RU("Товары"), RU("Товары")));
  t.push_back({"ToolButton18", K::ToolDivider, "", {}, {}, {}, {}, false});
  // Visible in both editions. Its Russian hint is empty, so HintOf returns "" in Russian and
  // "Money" in English.
  t.push_back(Button("ToolButton16", RU("Деньги"), {}, "Money", "Money"));

  // Search panel.
  t.push_back({"SearchLabel", K::SearchLabel, "", RU("Искать:"), {}, "Search:", {}, true});
  t.push_back({"SearchFilterButton", K::SearchButton, "", RU("фильтр"), {}, "filter", {}, true});
  return t;
}

}  // namespace

const std::vector<MainControl>& MainControls() {
  // A function-local static is initialised once, thread-safely under C++11. Build therefore runs
  // on the first call only, and every caller gets the same vector, whose entries' addresses stay
  // valid for the program's life.
  static const std::vector<MainControl> table = Build();
  return table;
}

const MainControl* FindMainControl(const std::string& name) {
  // A linear scan that returns the first entry whose name matches; an unknown name gives nullptr.
  for (const MainControl& c : MainControls())
    if (c.name == name) return &c;
  return nullptr;
}

std::string CaptionOf(const MainControl& c) {
  // Returns English only when interfaceLanguage is 1 and the entry has an English caption; for
  // example, GetMail1 shows its Russian caption in either language.
  return util::interfaceLanguage == 1 && !c.enCaption.empty() ? c.enCaption : c.ruCaption;
}

std::string HintOf(const MainControl& c) {
  return util::interfaceLanguage == 1 && !c.enHint.empty() ? c.enHint : c.ruHint;
}

// With logEdition 0 every entry shows; with any other value only entries built with visible true
// show. GetMail1 therefore shows only when logEdition is 0.
bool IsVisible(const MainControl& c) { return c.visible || util::logEdition == 0; }

}  // namespace vondrel::core
