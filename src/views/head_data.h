// Tab strips (THeadData): the sub-views of a mode, or the sites, painted as a
// row of fixed-width tabs. The last entry of most strips, "Фильтр" / "Filter",
// stays hidden until a filter result exists. Interface-thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vondrel::views {

constexpr int kTabWidth = 120;

struct THeadEntry {
  std::string name;
  std::string displayName;  // as painted (the site strip shortens names)
  int32_t value = -1;       // icon number or report number
  int32_t flag = 0;
};

struct THeadData {
  std::vector<THeadEntry> entries;
  int32_t visibleCount = 0;  // entries shown; the hidden filter entry is beyond it
  int32_t tabWidth = kTabWidth;
  bool valueIsIcon = false;  // entry values are icons to draw before the names
  bool hasFilterEntry = false;

  int Visible() const;
  // The entry under strip x (x div tabWidth), or -1 when none is shown there.
  int EntryAt(int x) const;
};

// The strips that start-up creates, texts in the interface language.
THeadData MailStrip();
THeadData ClientStrip();
THeadData OrderStrip();
THeadData SalesReportStrip();  // values: report numbers 1..7
THeadData LogStrip();          // values: 0 (log), reports 8..14
THeadData TemplateStrip();
THeadData MoneyStrip();        // values: icons 40, 41, 42 on the type tabs

// A filter result exists: the "Фильтр" entry is shown.
void ShowFilterEntry(THeadData& strip);
// The mode's lists were rebuilt: the "Фильтр" entry is hidden again and a
// mode that was on it returns to tab 0.
void HideFilterEntry(THeadData& strip, int32_t& currentTab);

}  // namespace vondrel::views
