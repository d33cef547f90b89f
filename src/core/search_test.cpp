/*
 * Tests Search against VectorList, a fake list that keeps texts per tab and is at once the
 * engine's producer and the search target. SetUp registers it for the mails, clients and money
 * modes, puts five texts in tab 0 and one in tab 1, and counts beeps, rebuilds and filter-shown
 * calls. The tests drive RunSearch through Enter and check the result, the cursor, the marked
 * items, the status text, the history and the rebuild count, then the query handed to the target,
 * the suggestion keys and the reset of the search start when the mode or tab changes.
 */
#include "core/search.h"

#include <gtest/gtest.h>

#include "logs/classify/ip_address.h"
#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::core {
namespace {

using views::SearchKey;

// A list over vectors of texts, one per tab, with its filter tab: both the
// producer the engine counts and the target the search walks.
class VectorList : public views::SearchTarget, public views::ViewProducer {
 public:
  // One vector per ordinary tab; kFilterTab does not read from here but from `filtered`.
  std::vector<std::vector<std::string>> tabs;
  std::vector<std::string> filtered;
  // The last query, tab and start are recorded so tests can check what SearchData handed over.
  views::SearchQuery lastQuery;
  int lastTab = -1, lastStart = -1;

  // Maps kFilterTab to the filter result; any other tab outside `tabs` gives an empty list, so
  // FindNext returns -1 and ItemCount 0 for it.
  const std::vector<std::string>& List(int tab) const {
    static const std::vector<std::string> kNone;
    if (tab == kFilterTab) return filtered;
    return tab >= 0 && tab < static_cast<int>(tabs.size()) ? tabs[tab] : kNone;
  }
  // Substring test of the lower-cased record against q.text, which SearchData has already
  // lower-cased; an empty query matches nothing.
  static bool Matches(const std::string& record, const views::SearchQuery& q) {
    return !q.text.empty() && util::LowerCase(record).find(q.text) != std::string::npos;
  }
  // Scans from the 0-based start and answers 1-based. For "alpha" in tab 0: start 0 hits "Alpha"
  // at index 0, giving 1; start 1 hits "alphabet" at 2, giving 3; start 3 hits "ALPHA team" at 4,
  // giving 5; start 5 finds nothing, giving -1.
  int FindNext(const views::SearchQuery& q, int tab, int start) override {
    lastQuery = q;
    lastTab = tab;
    lastStart = start;
    const auto& list = List(tab);
    for (int i = start; i < static_cast<int>(list.size()); ++i)
      if (Matches(list[i], q)) return i + 1;
    return -1;
  }
  // Tab 0 and the filter tab search every tab, any other tab only itself: "alpha" from tab 0 gives
  // three texts, and "el" from tab 1 gives just "delta".
  int Filter(const views::SearchQuery& q, int tab) override {
    lastQuery = q;
    std::vector<std::string> out;
    for (int t = 0; t < static_cast<int>(tabs.size()); ++t)
      if (tab == 0 || tab == kFilterTab || t == tab)
        for (const std::string& r : tabs[t])
          if (Matches(r, q)) out.push_back(r);
    // An empty result keeps the earlier one, so a filter without matches does not blank the filter
    // tab.
    if (!out.empty()) filtered = out;  // no result keeps the old one
    return static_cast<int>(out.size());
  }
  // The engine counts items through the same List, so the filter tab's item count is the size of
  // `filtered`.
  int ItemCount(int, int tab) override { return static_cast<int>(List(tab).size()); }
  void Produce(int, views::TViewMode&, views::ViewPage&) override {}
};

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Init(1000, 600);
    engine.started = true;
    // kModeOrders is left unregistered so a test can check that a mode without a list matches
    // nothing.
    for (int mode : {views::kModeMails, views::kModeClients, views::kModeMoney}) {
      engine.SetProducer(mode, &list);
      search.Register(mode, &list);
    }
    list.tabs = {{"Alpha", "beta", "alphabet", "gamma", "ALPHA team"}, {"delta"}};
    search.beep = [this] { ++beeps; };
    view.rebuild = [this] {
      ++rebuilds;
      // The rebuild also recreates the page, so tests can inspect engine.page after a search.
      engine.CreateDataS();
    };
    view.filterShown = [this](int mode) { shownFilter = mode; };
  }
  SearchFieldAction Enter(int mode, const std::string& text, bool filter = false, util::Ui* status = nullptr) {
    return search.RunSearch(view, mode, SearchKey::Enter, filter, text, status, nullptr);
  }

  // English is fixed for every test so status texts compare against the English strings; a test
  // switches to Russian locally.
  util::ScopedLanguage english{1};
  store::ProgramData data;
  views::ViewEngine engine{data};
  views::RowState state;
  VectorList list;
  Search search{data.searchHistory};
  // No selection hooks, so SelectItem gets the static empty ones.
  SearchView view{engine, state, nullptr, {}, {}};
  testing::ScriptedUi ui;
  int beeps = 0, rebuilds = 0, shownFilter = -1;
};

// Each Enter starts after the previous item, giving 1, 3 and 5; the fourth starts at index 5,
// finds nothing and resets the start, so the fifth gives 1 again. Five Enters give five rebuilds,
// and the history ends with one entry though two spellings were entered.
TEST_F(SearchTest, FindNextStepsThroughTheMatchesThenReportsNoMatch) {
  engine.CreateDataSBegin(views::kModeClients);
  const int expected[] = {1, 3, 5};
  for (int item : expected) {
    const SearchFieldAction a = Enter(views::kModeClients, "ALPHA", false, &ui);
    EXPECT_EQ(a.result, item);
    EXPECT_EQ(engine.Current().currentItem, item);
    EXPECT_EQ(engine.markedItems, std::vector<int32_t>{item});
    EXPECT_EQ(state.lastSelectedItem, item);
    EXPECT_EQ(ui.status, "");
  }
  const SearchFieldAction a = Enter(views::kModeClients, "alpha", false, &ui);
  EXPECT_EQ(a.result, -1);
  EXPECT_EQ(ui.status, "No match found");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(engine.Current().currentItem, 5);  // the cursor stays
  EXPECT_EQ(state.lastSelectedItem, -1);       // the next one starts at the top
  EXPECT_EQ(Enter(views::kModeClients, "alpha").result, 1);
  EXPECT_EQ(data.searchHistory, std::vector<std::string>{"alpha"});
  EXPECT_TRUE(state.searchPanelActive);
  EXPECT_EQ(rebuilds, 5);
}

// The beep does not need a status line, and in Russian the miss text is the Russian one.
TEST_F(SearchTest, NoMatchWithoutAStatusLineStillBeepsInRussianToo) {
  util::ScopedLanguage russian{0};
  engine.CreateDataSBegin(views::kModeMoney);
  EXPECT_EQ(Enter(views::kModeMoney, "zzz").result, -1);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(Enter(views::kModeMoney, "zzz", false, &ui).result, -1);
  EXPECT_EQ(ui.status, RU("Совпадений не найдено"));
}

// Before the filter the mail strip shows four tabs; the filter adds the fifth and takes the
// matches from both tabs, in tab order.
TEST_F(SearchTest, FilterShowsTheFifthTabWithTheMatchesAndTheFirstAsCursor) {
  engine.CreateDataSBegin(views::kModeMails);
  ASSERT_EQ(engine.mailStrip.Visible(), 4);
  EXPECT_EQ(Enter(views::kModeMails, "Alpha", true).result, -1);
  EXPECT_EQ(list.filtered, (std::vector<std::string>{"Alpha", "alphabet", "ALPHA team"}));
  EXPECT_EQ(engine.mailStrip.Visible(), 5);
  const views::TViewMode& m = engine.modes[views::kModeMails];
  EXPECT_EQ(m.currentTab, kFilterTab);
  EXPECT_EQ(m.itemCount, 3);
  EXPECT_EQ(m.currentItem, 1);
  EXPECT_EQ(m.scrollTop, 0);
  EXPECT_EQ(engine.markedItems, std::vector<int32_t>{1});
  EXPECT_EQ(shownFilter, views::kModeMails);
  EXPECT_EQ(engine.page.rows[2].rowKind, views::kRowTabStrip);  // rebuilt with the strip
  EXPECT_EQ(beeps, 0);

  // Find next now walks the filter list.
  EXPECT_EQ(Enter(views::kModeMails, "team").result, 3);
  // The filter left lastSelectedItem at -1, so this find next scans the filter tab from index 0
  // and finds "ALPHA team" at index 2, item 3.
  EXPECT_EQ(list.lastTab, kFilterTab);
}

// On tab 1 the filter searches only that tab: "alpha" finds nothing and the view stays on tab 1,
// while "EL", lower-cased to "el", matches "delta" and switches to the filter tab.
TEST_F(SearchTest, FilterOfOneGroupAndFilterWithoutMatchLeavesTheView) {
  engine.CreateDataSBegin(views::kModeClients);
  engine.Current().currentTab = 1;
  engine.CreateDataSBegin(views::kModeClients);
  Enter(views::kModeClients, "alpha", true);  // group 1 holds no alpha
  EXPECT_EQ(engine.clientStrip.Visible(), 4);
  EXPECT_EQ(engine.Current().currentTab, 1);
  EXPECT_EQ(shownFilter, -1);
  EXPECT_EQ(beeps, 0);  // a filter without result is silent

  Enter(views::kModeClients, "EL", true);
  EXPECT_EQ(list.filtered, std::vector<std::string>{"delta"});
  EXPECT_EQ(engine.Current().currentTab, kFilterTab);
}

// The query carries the parsed address, the lower-cased text, the value and lastSelectedItem as
// the start.
TEST_F(SearchTest, QueryCarriesTheAddressTheLowerCasedTextAndTheStart) {
  engine.CreateDataSBegin(views::kModeClients);
  state.lastSelectedItem = 2;
  search.SearchData(view, views::kModeClients, "212.107.X", false, 45000.5);
  EXPECT_EQ(list.lastQuery.text, "212.107.x");
  EXPECT_EQ(list.lastQuery.addressParts, 2);
  EXPECT_EQ(list.lastQuery.address, uint32_t{212} << 24 | uint32_t{107} << 16);  // the first number highest
  EXPECT_EQ(list.lastQuery.value, 45000.5);
  EXPECT_EQ(list.lastStart, 2);
  state.lastSelectedItem = -1;
  search.SearchData(view, views::kModeClients, "web", false);
  EXPECT_EQ(list.lastQuery.addressParts, 0);
  // A lastSelectedItem of -1 reaches the target as start 0, and a text without numbers as zero
  // address parts.
  EXPECT_EQ(list.lastStart, 0);
  // A mode without a list matches nothing.
  EXPECT_EQ(search.SearchData(view, views::kModeOrders, "alpha", false), -1);
  // Both find next and filter answer -1 for the unregistered orders mode.
  EXPECT_EQ(search.SearchData(view, views::kModeOrders, "alpha", true), -1);
}

// Mode 1 is passed as a number; the suggestion keys are handled before any search.
TEST_F(SearchTest, KeysWithASuggestionList) {
  engine.CreateDataSBegin(views::kModeClients);
  views::SuggestionList sug;
  views::FillSuggestions(views::kSuggestFromHistory, "a", {"ab"}, sug);
  ASSERT_TRUE(sug.shown);
  // Down with a shown, non-empty list hands it the keyboard without searching.
  SearchFieldAction a = search.RunSearch(view, 1, SearchKey::Down, false, "a", &ui, &sug);
  EXPECT_TRUE(a.focusSuggestions);
  EXPECT_FALSE(a.searched);
  a = search.RunSearch(view, 1, SearchKey::Other, false, "a", &ui, &sug);
  EXPECT_FALSE(a.searched || a.focusSuggestions || a.hideSuggestions);
  // Enter on an empty field hides the list but neither searches nor rebuilds.
  a = search.RunSearch(view, 1, SearchKey::Enter, false, "", &ui, &sug);
  EXPECT_TRUE(a.hideSuggestions);
  EXPECT_FALSE(sug.shown);
  EXPECT_FALSE(a.searched);
  EXPECT_EQ(rebuilds, 0);
  a = search.RunSearch(view, 1, SearchKey::Down, false, "a", &ui, &sug);  // hidden: stays in the field
  EXPECT_FALSE(a.focusSuggestions);
  // No search ran in this test, so nothing reached the history.
  EXPECT_TRUE(data.searchHistory.empty());
}

// The tab hook is set before ResetSearchStartOnSwitch, so it is chained behind the reset and must
// still run.
TEST_F(SearchTest, ModeOrTabChangeStartsTheNextSearchAtTheTop) {
  std::vector<int> tabs;
  engine.tabChanged = [&tabs](int, int tab) { tabs.push_back(tab); };
  ResetSearchStartOnSwitch(engine, state);
  engine.CreateDataSBegin(views::kModeClients);
  EXPECT_EQ(Enter(views::kModeClients, "alpha").result, 1);
  engine.CreateDataSBegin(views::kModeMails);
  EXPECT_EQ(state.lastSelectedItem, -1);
  // Switching to the mails mode reset the start, so this search begins at the top and finds item
  // 1.
  EXPECT_EQ(Enter(views::kModeMails, "alpha").result, 1);
  // A press on the second tab of the mail strip.
  const int stripTop = engine.GetStringPosition(views::kRowTabStrip);
  // A press five pixels inside the second tab switches to tab 1; the reset runs and then the
  // earlier hook records the tab.
  engine.MouseDown(views::MouseButton::Left, {}, views::kTabWidth + 5, stripTop + 5);
  EXPECT_EQ(state.lastSelectedItem, -1);
  EXPECT_EQ(tabs, std::vector<int>{1});
}

}  // namespace
}  // namespace vondrel::core
