// The row-action menu of the right mouse button: one table of captions by
// action tag (0..59), the menu model the window shows, and the dispatcher
// that hands a chosen tag to the subsystem that registered for it.
// Interface-thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vondrel::views {

constexpr int kActionTags = 60;

// Tags this module gives a meaning of its own.
enum ActionTag : int {
  kActCopy = 0,
  kActIpFilter2 = 8,
  kActIpFilter3 = 9,
  kActIpFilter4 = 10,
  kActSeparator = 56,
  kActUnitMB = 57,
  kActUnitKB = 58,
  kActUnitByte = 59,
};

// The caption of `tag` in the interface language; "" for unused tags; "-"
// for the separator. Tags 8..10 and 54 get their variable part appended by
// the menu builder; tag 53 has two captions (ActionCaption53), the menu
// builder sets the one that fits.
std::string ActionCaption(int tag);
std::string ActionCaption53(bool statusShown);

struct MenuEntry {
  int tag = kActSeparator;
  std::string caption;  // cp1251
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  std::string argument;  // the variable part of the caption (address prefix, file name)
};

using RowMenu = std::vector<MenuEntry>;

// Appends the entry of `tag` with its table caption (plus `suffix`); "-"
// becomes a separator; tag 0 is not added while hoveredText is empty.
void AddMenuButton(RowMenu& menu, int tag, const std::string& hoveredText, const std::string& suffix = {});

// The handlers of the action tags. A tag without a handler does nothing.
class ActionDispatcher {
 public:
  using Handler = std::function<void(const MenuEntry& entry)>;
  void Register(int tag, Handler handler);
  bool Registered(int tag) const;
  // The handler of `tag` (empty when none), so that a later owner can chain it.
  Handler HandlerOf(int tag) const { return Registered(tag) ? handlers_[static_cast<size_t>(tag)] : Handler{}; }
  // Performs the entry's tag; false when nothing is registered for it or the
  // entry is a separator. Afterwards runs `afterAction` (rebuild, repaint).
  bool MenuButtonClick(const MenuEntry& entry);
  std::function<void(int tag)> afterAction;

 private:
  std::array<Handler, kActionTags> handlers_{};
};

}  // namespace vondrel::views
