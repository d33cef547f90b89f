// The main window's menus, tool buttons and search-panel controls as data:
// component name, place, designer (Russian) texts, English texts and whether
// the control is visible in the log edition (in the full edition every entry
// is). The shell builds its widgets from this table, in table order. Texts
// are cp1251. Any thread after first use.
#pragma once
#include <string>
#include <vector>

namespace vondrel::core {

enum class ControlKind {
  Menu,        // a menu of the menu bar (parent "") or a sub-menu
  MenuItem,    // a command; parent "" puts it straight on the menu bar
  Separator,   // a menu separator
  ToolButton,
  ToolDivider,
  SearchLabel,
  SearchButton,
};

struct MainControl {
  std::string name;     // component name (the widget's objectName)
  ControlKind kind;
  std::string parent;   // owning menu's name; "" for the menu bar, tool bar or search panel
  std::string ruCaption, ruHint;
  std::string enCaption, enHint;  // empty: the designer's text stays
  bool visible;          // in the log edition; IsVisible says it for the running one
  bool checkable = false;
  std::string shortcut = {};  // "Ctrl+T" style, "" for none
};

const std::vector<MainControl>& MainControls();
// The entry named `name`, or nullptr.
const MainControl* FindMainControl(const std::string& name);

// The caption and hint for the current interfaceLanguage (English ones when
// the language is English and the table gives them).
std::string CaptionOf(const MainControl& c);
std::string HintOf(const MainControl& c);
// Whether the entry shows in the edition util::logEdition names.
bool IsVisible(const MainControl& c);

}  // namespace vondrel::core
