/*
 * Tests of FillSuggestions, VisibleRows, SuggestionsStale and SuggestionListKey for the history
 * and name sources.
 */
#include "views/suggestions.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"

namespace vondrel::views {
namespace {

using Texts = std::vector<std::string>;

TEST(SuggestionsTest, HistoryEntriesBeginningWithTheTypedTextSorted) {
  // "xab" contains the prefix without beginning with it and "b" lacks it, so both are left out.
  const Texts history = {"abz", "xab", "ab", "abc", "b", "aba"};
  SuggestionList list;
  FillSuggestions(kSuggestFromHistory, "  AB ", history, list);
  EXPECT_EQ(list.prefix, "ab");
  EXPECT_EQ(list.entries, (Texts{"ab", "aba", "abc", "abz"}));
  EXPECT_TRUE(list.shown);
  EXPECT_EQ(list.VisibleRows(), 4);
}

TEST(SuggestionsTest, MoreThanEightShowEightRows) {
  Texts history;
  // Built from z down to a, so the order comes from the sort.
  for (char c = 'z'; c >= 'a'; --c) history.push_back(std::string("ab") + c);
  SuggestionList list;
  FillSuggestions(kSuggestFromHistory, "ab", history, list);
  ASSERT_EQ(list.entries.size(), 26u);
  EXPECT_EQ(list.entries.front(), "aba");
  EXPECT_EQ(list.entries.back(), "abz");
  EXPECT_EQ(list.VisibleRows(), kSuggestionRowsShown);
}

TEST(SuggestionsTest, EmptyTextOrNoMatchHidesTheList) {
  const Texts history = {"abc"};
  SuggestionList list;
  for (const char* field : {"", " . ", "q"}) {
    FillSuggestions(kSuggestFromHistory, field, history, list);
    EXPECT_TRUE(list.entries.empty()) << field;
    EXPECT_FALSE(list.shown) << field;
    EXPECT_EQ(list.VisibleRows(), 0);
  }
}

TEST(SuggestionsTest, NamesCompareLowerCasedListedAsWrittenOnce) {
  // The second "Хостинг" is dropped; "хостинг сайта" matches only after lowering.
  const Texts names = {RU("Хостинг"), "Domain", RU("хостинг сайта"), RU("Хостинг"), "Ads"};
  SuggestionList list;
  FillSuggestions(kSuggestFromNames, RU("ХОС"), names, list);
  EXPECT_EQ(list.entries, (Texts{RU("Хостинг"), RU("хостинг сайта")}));
  // A leading space and another case give the same prefix, so the list is not stale.
  EXPECT_FALSE(SuggestionsStale(list, RU(" хос")));
  EXPECT_TRUE(SuggestionsStale(list, RU("хост")));
}

TEST(SuggestionsTest, ListKeys) {
  SuggestionList list;
  FillSuggestions(kSuggestFromHistory, "a", {"ab", "ac"}, list);
  // Other keys change nothing, not even shown.
  SuggestionKeyResult r = SuggestionListKey(SearchKey::Other, list, 0);
  EXPECT_FALSE(r.hideList || r.backToField || r.setText);
  EXPECT_TRUE(list.shown);
  for (SearchKey k : {SearchKey::Backspace, SearchKey::Left}) {
    list.shown = true;
    r = SuggestionListKey(k, list, 1);
    EXPECT_TRUE(r.hideList && r.backToField);
    EXPECT_FALSE(r.setText);
    EXPECT_FALSE(list.shown);
  }
  list.shown = true;
  // Enter also hides the list and puts entry 1, "ac", into the field.
  r = SuggestionListKey(SearchKey::Enter, list, 1);
  EXPECT_TRUE(r.hideList && r.backToField && r.setText);
  EXPECT_EQ(r.text, "ac");
}

}  // namespace
}  // namespace vondrel::views
