/*
 * Rebuilds the main window's site tab strip from the display order, refreshing the domains first.
 * Sites get one tab each while they fit; when they do not, the last place becomes a list entry,
 * which names the current site when that site is hidden. The return value is the strip position to
 * select.
 */
#include "logs/sites/site_strip.h"

#include <algorithm>

#include "logs/sites/site_edit.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::logs {

int UpdateAccount(store::ProgramData& data, int currentSite, int width, const views::FontMetrics& metrics,
                  views::THeadData& strip) {
  UpdateDomains(data);
  const std::vector<int32_t> order = SitesInOrder(data);
  const int tw = std::max(1, static_cast<int>(strip.tabWidth));
  // Example: width 400 with tabWidth 150 fits 2 tabs, so three sites are cut to one site plus the
  // list entry. fits is at least 1, so a cut strip may hold only the list entry.
  const int fits = std::max(1, width / tw);
  const bool cut = static_cast<int>(order.size()) > fits;
  const size_t shown = cut ? static_cast<size_t>(fits - 1) : order.size();

  strip.entries.clear();
  int current = -1;
  auto add = [&](const std::string& name, int32_t value) {
    views::THeadEntry e;
    e.name = name;
    // Names are fitted 10 pixels narrower than the tab, while `name` keeps the full text for the
    // hint.
    e.displayName = views::FitText(metrics, name, tw - 10, views::TextStyle::Normal, 4).shown;
    e.value = value;
    strip.entries.push_back(std::move(e));
  };
  for (size_t i = 0; i < shown; ++i) {
    if (order[i] == currentSite) current = static_cast<int>(i);
    add(data.sites[order[i]].name, order[i]);
  }
  if (cut) {
    std::string caption = util::chooseText(RU("Список..."), "List...");
    const bool hiddenCurrent = std::find(order.begin() + shown, order.end(), currentSite) != order.end();
    if (hiddenCurrent) {
      caption += " (" + data.sites[currentSite].name + ")";
      // A hidden current site selects the list entry, whose position equals `shown`.
      current = static_cast<int>(shown);
    }
    add(caption, kSiteListEntry);
  }
  strip.visibleCount = static_cast<int32_t>(strip.entries.size());
  return current;
}

}  // namespace vondrel::logs
