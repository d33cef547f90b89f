/*
 * Tests the products model over a GoodsBook built on empty local tables. SetUp makes two products
 * and gives product 1 codes for sources 3 and 4. It then records each save call as a (kind, index)
 * pair. One test walks browsing and editing; the other walks new-code mode, where nothing is
 * saved.
 */
#include "book/products_window_model.h"

#include <gtest/gtest.h>

#include "store/kinds.h"

namespace vondrel::book {
namespace {

struct Products : ::testing::Test {
  void SetUp() override {
    book.CreateProduct("Gadget");
    book.CreateProduct("Widget");
    book.SetProductCode(1, 3, "RN-7");
    book.SetProductCode(1, 4, "RS-7");
    // The save hook is set after the setup edits, so saved holds only the calls made by the tests.
    book.save = [this](int kind, int32_t index) { saved.emplace_back(kind, index); };
  }
  std::vector<store::TGoods> goods;
  std::vector<store::TGoods2> products;
  GoodsLists lists;
  std::vector<store::TSC> types;
  GoodsBook book{goods, products, lists, types};
  // Members are built in declaration order, so book exists before m takes its reference.
  ProductsWindowModel m{book};
  std::vector<std::pair<int, int32_t>> saved;
};

TEST_F(Products, BrowsingEditsNamesAndTheCodeOfOneSourceOnly) {
  m.UpdateAddGood2("", false, 0);
  EXPECT_EQ(m.Names(), (std::vector<std::string>{"Gadget", "Widget"}));
  EXPECT_TRUE(m.namesEditable());
  m.Select(1);
  EXPECT_EQ(m.Heading(), "Widget product code:");
  // Code row 1 is source 4, so only alias[4] changes and alias[3] keeps "RN-7".
  ASSERT_TRUE(m.SetCode(1, "RS-8"));
  EXPECT_EQ(products[1].alias[4], "RS-8");
  EXPECT_EQ(products[1].alias[3], "RN-7");
  const std::vector<ProductCodeRow> rows = m.CodeRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].sourceName, "RegNow");
  EXPECT_EQ(rows[1].code, "RS-8");
  ASSERT_TRUE(m.RenameRow(0, "Gizmo"));
  EXPECT_EQ(products[0].name, "Gizmo");
  // The saves come in call order: the code edit of product 1, then the rename of product 0.
  EXPECT_EQ(saved, (std::vector<std::pair<int, int32_t>>{{store::kKindGood2, 1}, {store::kKindGood2, 0}}));
  EXPECT_TRUE(m.okShown());
}

TEST_F(Products, NewCodeModeSelectsTheProductNamedIgnoringCase) {
  m.UpdateAddGood2("RN-9", true, 3);
  EXPECT_EQ(m.NewCodeLine(), "RegNow product code: RN-9");
  EXPECT_FALSE(m.namesEditable());
  EXPECT_FALSE(m.SetCode(0, "x"));
  EXPECT_FALSE(m.okShown());
  m.SetTypedName("WIDGET");
  EXPECT_EQ(m.SelectedProduct(), 1);
  EXPECT_TRUE(m.okShown());
  // "Widget 2" equals no name, so the selection drops to -1 while the text stays.
  m.SetTypedName("Widget 2");
  EXPECT_EQ(m.SelectedProduct(), -1);
  EXPECT_EQ(m.typedName(), "Widget 2");
  m.Select(0);
  EXPECT_EQ(m.typedName(), "Gadget");
  EXPECT_TRUE(saved.empty());
}

}  // namespace
}  // namespace vondrel::book
