/*
 * Tests UpdateMails and SortMails on a TestStore: which mails in use land in which folder list,
 * how the filter list is pruned, and that SortMailList orders exactly like a plain selection sort,
 * unstable on equal dates. Random lists with many ties, NaN, infinite and signed-zero dates and
 * indexes outside the table are compared with SortMailListReference, and a hundred thousand mails
 * are checked to end in ascending date order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "mail/mail_sort_reference.h"
#include "mail/mail_table.h"
#include "mail/test_store.h"

namespace vondrel::mail {
namespace {

using testing::TestStore;

store::TMails Mail(uint8_t folder, double date, uint8_t inUse = 1) {
  store::TMails m;
  m.inUse = inUse;
  m.folder = folder;
  m.date = date;
  return m;
}

TEST(UpdateMails, EveryMailInUseGoesToItsFolderInTableOrder) {
  TestStore t;
  // Mail 3 is not in use and must be left out; the stale {7, 7} of folder 0 must be replaced.
  t.mails = {Mail(0, 5), Mail(2, 1), Mail(0, 3), Mail(0, 1, 0), Mail(3, 2), Mail(4, 1), Mail(9, 1), Mail(1, 1)};
  t.folderLists[0] = {7, 7};
  // 3 is not in use and 100 and -1 are outside the table, so all three must go.
  t.folderLists[kFolderFilter] = {2, 3, 100, -1, 4};
  UpdateMails(t.store);
  EXPECT_EQ(t.folderLists[0], (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(t.folderLists[1], (std::vector<int32_t>{7}));
  EXPECT_EQ(t.folderLists[2], (std::vector<int32_t>{1}));
  EXPECT_EQ(t.folderLists[3], (std::vector<int32_t>{4}));
  EXPECT_EQ(t.folderLists[kFolderFilter], (std::vector<int32_t>{2, 4}));
  SortMails(t.store);
  // Folder 0 holds mail 0 (date 5) and mail 2 (date 3), so mail 2 comes first.
  EXPECT_EQ(t.folderLists[0], (std::vector<int32_t>{2, 0}));
}

TEST(SortMails, SwapsLikeTheSelectionSortNotLikeAStableSort) {
  // A(2) B(2) C(1): C is swapped with A, then B is not older than A.
  std::vector<store::TMails> mails = {Mail(0, 2), Mail(0, 2), Mail(0, 1)};
  std::vector<int32_t> list = {0, 1, 2};
  SortMailList(mails, list);
  EXPECT_EQ(list, (std::vector<int32_t>{2, 1, 0}));
}

TEST(SortMails, SameOrderAsThePlainSelectionSortOnRandomLists) {
  std::mt19937 rng(14);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (int round = 0; round < 260; ++round) {
    // 250 short rounds of up to 39 mails, then 10 rounds of 1000 to 1999.
    const size_t n = round < 250 ? rng() % 40 : 1000 + rng() % 1000;
    std::vector<store::TMails> mails(n);
    const int distinct = 1 + static_cast<int>(rng() % 8);  // many equal dates
    for (auto& m : mails) {
      m.inUse = 1;
      // At most eight distinct dates, so ties are frequent and an order that differs from the
      // selection sort would show.
      m.date = 40000 + static_cast<int>(rng() % distinct) * 0.5;
      const unsigned odd = rng() % 50;
      if (odd == 0) m.date = nan;
      if (odd == 1) m.date = inf;
      if (odd == 2) m.date = -0.0;
      if (odd == 3) m.date = 0.0;
    }
    std::vector<int32_t> list(n);
    // Values run from -1 to n + 1, so some indexes fall outside the table and take the NaN key.
    for (size_t i = 0; i < n; ++i) list[i] = static_cast<int32_t>(rng() % (n + 3)) - 1;  // some outside
    std::vector<int32_t> expected = list;
    SortMailListReference(mails, expected);
    SortMailList(mails, list);
    ASSERT_EQ(list, expected) << "round " << round;
  }
}

TEST(SortMails, HundredThousandMailsEndOldestFirst) {
  std::mt19937 rng(3);
  std::vector<store::TMails> mails(100000);
  for (size_t i = 0; i < mails.size(); ++i) mails[i] = Mail(0, 40000 + static_cast<double>(rng() % 3000) / 4);
  std::vector<int32_t> list(mails.size());
  for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<int32_t>(i);
  SortMailList(mails, list);
  for (size_t i = 1; i < list.size(); ++i) ASSERT_LE(mails[list[i - 1]].date, mails[list[i]].date);
}

}  // namespace
}  // namespace vondrel::mail
