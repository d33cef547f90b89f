/*
 * Drives the attachments dialog model over a test store. Click sequences are checked against the
 * expected selection, and row texts are checked for valid and out-of-table attachment indexes.
 */
#include "core/mail/attachments_dialog_model.h"

#include <gtest/gtest.h>

#include "mail/test_store.h"
#include "util/format.h"

namespace vondrel::core {
namespace {

struct Click {
  size_t row;
  bool ctrl, shift;
};

TEST(AttachmentsDialogModel, ClicksSelectAloneToggleWithCtrlAndRunWithShift) {
  mail::testing::TestStore t;
  t.attachments.resize(8);
  // Rows map to attachments in reverse, so row r shows attachment 7 - r.
  const std::vector<int32_t> list = {7, 6, 5, 4, 3, 2, 1, 0};
  struct Case {
    std::vector<Click> clicks;
    std::vector<size_t> selection;
  } cases[] = {
      {{}, {0}},                                              // opens with row 0 selected
      {{{3, false, false}}, {3}},                             // a click selects the row alone
      {{{3, false, false}, {5, true, false}}, {3, 5}},        // Ctrl adds
      {{{3, false, false}, {3, true, false}}, {}},            // and takes out again
      {{{5, false, false}, {2, false, true}}, {5, 4, 3, 2}},  // Shift runs from the last selected row
      {{{2, false, false}, {4, false, true}}, {2, 3, 4}},
      {{{9, false, false}}, {0}},                             // outside the list: nothing
  };
  for (const Case& c : cases) {
    // Each case gets a fresh model, so each starts with row 0 selected.
    AttachmentsDialogModel m(t.store, list, "");
    for (const Click& k : c.clicks) m.Click(k.row, k.ctrl, k.shift);
    EXPECT_EQ(m.selection(), c.selection);
  }
  AttachmentsDialogModel m(t.store, list, "");
  m.Click(5, false, false);
  m.Click(1, true, false);
  // Row 5 is attachment 2 and row 1 is attachment 6; row order puts 6 first, even though 2 was
  // selected first.
  EXPECT_EQ(m.SelectedAttachments(), (std::vector<int32_t>{6, 2})) << "in list order";
  m.SelectAll();
  EXPECT_EQ(m.SelectedAttachments(), list);
}

TEST(AttachmentsDialogModel, RowsShowNumberNameAndSize) {
  mail::testing::TestStore t;
  t.attachments = {{1, 0, 2048, 0, "price.xls", -1}, {1, 0, 10, 0, "a.txt", -1}};
  // Row 0 shows attachment 1 and row 1 shows attachment 0, while row 2 points at index 99, beyond
  // the two-entry table.
  AttachmentsDialogModel m(t.store, {1, 0, 99}, "/clients/Bob/");
  ASSERT_EQ(m.rows(), 3u);
  EXPECT_EQ(m.Text(0, kAttNumber), "1");
  EXPECT_EQ(m.Text(0, kAttName), "a.txt");
  EXPECT_EQ(m.Text(1, kAttName), "price.xls");
  EXPECT_EQ(m.Text(1, kAttSize), util::SizeToStr2(2048));
  EXPECT_EQ(m.Text(2, kAttName), "") << "an index outside the table shows nothing";
  EXPECT_EQ(m.AttachmentOf(2), 99);
  EXPECT_EQ(m.saveFolder(), "/clients/Bob/");
  EXPECT_EQ(AttachmentsDialogModel::Width(kAttNumber), 20);
  EXPECT_EQ(AttachmentsDialogModel::Width(kAttSize), 60);
}

}  // namespace
}  // namespace vondrel::core
