/*
 * Tests of BuildRowMenu and the action table beside it. They cover which size-unit entries a row
 * offers, the address filters and note entries of a visitor, the group and folder moves, rows that
 * get no menu, where owner entries go, the captions and ActionDispatcher. Each case starts from a
 * default RowState and RowMenuContext and sets only the fields of its mode. As the caption test
 * shows, language 0 gives the Russian captions and 1 the English ones, compared in cp1251.
 */
#include "views/row_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::views {
namespace {

// A set, so these checks ignore entry order and count repeated tags, such as several separators,
// once.
std::set<int> Tags(const RowMenu& m) {
  std::set<int> tags;
  for (const MenuEntry& e : m) tags.insert(e.tag);
  return tags;
}

TEST(RowMenuTest, SizeUnitEntriesNeverOfferTheUnitInUse) {
  struct Case {
    int64_t unit;
    std::set<int> offered;
  };
  const Case cases[] = {{1, {kActUnitKB, kActUnitMB}},
                        {1024, {kActUnitByte, kActUnitMB}},
                        {1048576, {kActUnitByte, kActUnitKB}}};
  // The two size columns: log column 6 and traffic reports column 3.
  for (const auto& [mode, column] : {std::pair{kModeLog, 6}, std::pair{kModeTrafficReports, 3}}) {
    for (const Case& c : cases) {
      RowState s;
      RowMenuContext ctx;
      ctx.mode = mode;
      ctx.column = column;
      ctx.sizeUnit = c.unit;
      std::set<int> units;
      // Assumes every unit tag is at or above kActUnitMB and no other entry's tag is.
      for (int tag : Tags(BuildRowMenu(s, ctx)))
        if (tag >= kActUnitMB) units.insert(tag);
      EXPECT_EQ(units, c.offered) << mode << " " << c.unit;
    }
  }
}

TEST(RowMenuTest, AddressFiltersOfAVisitorNameTheirPrefixes) {
  util::ScopedLanguage en(1);
  RowState s;
  s.visitorContext.ip = {212, 107, 45, 3};
  RowMenuContext ctx;
  ctx.mode = kModeLog;
  ctx.column = 1;
  ctx.hasVisitor = true;
  ctx.cellText = "212.107.45.3";
  ctx.whois1 = "RIPE";
  const RowMenu m = BuildRowMenu(s, ctx);
  std::vector<std::string> filters;
  for (const MenuEntry& e : m)
    if (e.tag >= kActIpFilter2 && e.tag <= kActIpFilter4) filters.push_back(e.caption + "|" + e.argument);
  EXPECT_EQ(filters, (std::vector<std::string>{"IP filter 212.107|212.107", "IP filter 212.107.45|212.107.45",
                                               "IP filter 212.107.45.3|212.107.45.3"}));
  // With linkedNote still -1 the menu opens with "Add Note"; Copy closes it because cellText is
  // not empty.
  EXPECT_EQ(m.front().caption, "Add Note");
  EXPECT_EQ(m.back().caption, "Copy");
  EXPECT_EQ(s.hoveredText, "212.107.45.3");
  // Tag 13 is the WHOIS entry, offered here because whois1 is named.
  EXPECT_TRUE(Tags(m).count(13));

  // Without an address only the host filter; a linked note offers its own entries.
  s.visitorContext.ip = {};
  s.visitorContext.host = "proxy.example.net";
  // A linked note puts tags 2 and 3 first; 3 is "Delete Note" in the caption table.
  s.linkedNote = 4;
  const RowMenu n = BuildRowMenu(s, ctx);
  EXPECT_EQ(n[0].tag, 2);
  EXPECT_EQ(n[1].tag, 3);
  int hostFilters = 0;
  for (const MenuEntry& e : n)
    if (e.tag >= kActIpFilter2 && e.tag <= kActIpFilter4) {
      ++hostFilters;
      EXPECT_EQ(e.caption, "IP filter proxy.example.net");
    }
  // Without an address the three prefix filters become one filter on the host name.
  EXPECT_EQ(hostFilters, 1);
}

TEST(RowMenuTest, GroupsOfferTheOtherTwoAndCopyNeedsAText) {
  RowState s;
  RowMenuContext ctx;
  ctx.mode = kModeOrders;
  ctx.hasRecord = true;
  ctx.orderFolder = 2;
  // Folder 2 offers the moves 28 and 30; with cellText empty there is no Copy (tag 0).
  EXPECT_EQ(Tags(BuildRowMenu(s, ctx)), (std::set<int>{28, 30, 18, kActSeparator}));
  ctx.mode = kModeClients;
  ctx.clientGroup = 3;
  const std::set<int> tags = Tags(BuildRowMenu(s, ctx));
  // Group 3 leaves out 27 and offers 25 and 26.
  EXPECT_TRUE(tags.count(25) && tags.count(26) && !tags.count(27));
  // Dialog lists and header rows get no menu.
  ctx.mode = kModeGoods;
  EXPECT_TRUE(BuildRowMenu(s, ctx).empty());
  ctx.mode = kModeMoney;
  ctx.rowKind = kRowHeader;
  EXPECT_TRUE(BuildRowMenu(s, ctx).empty());
}

TEST(RowActionsTest, CaptionTableInBothLanguages) {
  struct Case {
    int tag;
    const char* ru;
    const char* en;
  };
  const Case cases[] = {{0, "Копировать", "Copy"},
                        {3, "Удалить Заметку", "Delete Note"},
                        {11, "Лог фильтр по Заметке", "Note filter"},
                        {12, "Лог фильтр по Клиенту", "Лог фильтр по Клиенту"},
                        {52, "Фильтр по типу", "Filter by type"},
                        {53, "Отображать Статус в реквесте", "Show Status in Request"},
                        {56, "-", "-"},
                        {59, "Byte", "Byte"}};
  for (const Case& c : cases) {
    util::ScopedLanguage ru(0);
    EXPECT_EQ(ActionCaption(c.tag), util::Utf8ToCp1251(c.ru)) << c.tag;
    util::ScopedLanguage en(1);
    EXPECT_EQ(ActionCaption(c.tag), util::Utf8ToCp1251(c.en)) << c.tag;
  }
  // These nine tags have no caption, and the loop below checks that no other tag under kActionTags
  // is empty.
  for (int unused : {6, 7, 15, 16, 17, 22, 23, 41, 42}) EXPECT_EQ(ActionCaption(unused), "") << unused;
  for (int tag = 0; tag < kActionTags; ++tag)
    if (ActionCaption(tag).empty()) EXPECT_TRUE(tag == 6 || tag == 7 || (tag >= 15 && tag <= 17) ||
                                                tag == 22 || tag == 23 || tag == 41 || tag == 42) << tag;
}

TEST(RowActionsTest, DispatcherCallsOnlyRegisteredOwners) {
  ActionDispatcher d;
  int after = 0;
  std::string got;
  d.afterAction = [&](int) { ++after; };
  d.Register(13, [&](const MenuEntry& e) { got = e.argument; });
  RowMenu m;
  // Tag 13's caption is "WHOIS: " followed by the argument.
  AddMenuButton(m, 13, "", "RIPE");
  AddMenuButton(m, 46, "");
  AddMenuButton(m, kActSeparator, "");
  AddMenuButton(m, kActCopy, "");  // no hovered text: not added
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].caption, "WHOIS: RIPE");
  EXPECT_TRUE(d.MenuButtonClick(m[0]));
  EXPECT_EQ(got, "RIPE");
  // Tag 46 has no owner registered, so the click is not handled.
  EXPECT_FALSE(d.MenuButtonClick(m[1]));
  EXPECT_TRUE(m[2].separator);
  EXPECT_FALSE(d.MenuButtonClick(m[2]));
  // afterAction runs only after the one handled click.
  EXPECT_EQ(after, 1);
}

TEST(RowMenuTest, OwnerEntriesComeBeforeTheClosingCopy) {
  RowState s;
  RowMenuContext ctx;
  ctx.mode = kModeMails;
  ctx.cellText = "subject";
  AddMenuButton(ctx.ownerEntries, 24, ctx.cellText);
  AddMenuButton(ctx.ownerEntries, 54, ctx.cellText, "a.txt");
  const RowMenu m = BuildRowMenu(s, ctx);
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].tag, 24);
  // No language is set, so the caption is the Russian one, with the argument in angle brackets.
  EXPECT_EQ(m[1].caption, util::Utf8ToCp1251("Сохранить <a.txt>"));
  EXPECT_TRUE(m[2].separator);
  EXPECT_EQ(m[3].tag, kActCopy);
  // Not on a heading row.
  ctx.rowKind = kRowHeading;
  EXPECT_TRUE(BuildRowMenu(s, ctx).empty());
}

}  // namespace
}  // namespace vondrel::views
