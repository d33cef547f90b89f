/*
 * Checks the dialog model three ways. The first test is a round trip on a record: edited fields
 * are stored and the others are kept. The second covers a stale type index and type edits made
 * through the picker. The third covers the picture field for an existing file and for three kinds
 * of missing path.
 */
#include "book/goods_dialog_model.h"

#include <gtest/gtest.h>

#include "book/goods_book.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::book {
namespace {

TEST(GoodsDialogModelTest, LoadsAndStoresEveryEditedFieldAndKeepsTheOthers) {
  // The expected "1500,50" and "1,50" depend on the comma separator set here.
  util::ScopedDecimalSeparator comma(',');
  store::TGoods g = NewGood();
  g.name = "Mouse";
  g.price = 1500.5f;
  // secondPrice, mainImage and alias are not dialog fields; the last checks prove Result carries
  // them over.
  g.secondPrice = 250;
  g.mainImage = "main.gif";
  g.alias[3] = "kept";
  g.weight = 1.5f;
  g.typeIndex = 1;
  views::ColourList types = {{"Zero", 0}, {"One", 0x00FF00}};
  GoodsDialogModel m(g, types);
  EXPECT_EQ(m.fields.price, "1500,50");
  EXPECT_EQ(m.fields.weight, "1,50");
  EXPECT_EQ(m.picker.ChosenText(), "One");
  // A real type is chosen, so its change button is enabled.
  EXPECT_TRUE(m.picker.changeEnabled);

  m.fields.price = "abc";               // unreadable: 0
  m.fields.weight = RU("2,25 кг");      // the number found in the field
  m.fields.stock = "-4";
  m.fields.cost = "99,5";
  m.fields.isService = true;
  m.fields.hidden = true;
  m.fields.variants = "red|green";
  m.ChooseType(0);                      // "Нет"
  const store::TGoods r = m.Result();
  EXPECT_FLOAT_EQ(r.price, 0);
  EXPECT_FLOAT_EQ(r.weight, 2.25f);
  EXPECT_EQ(r.stock, -4);
  EXPECT_FLOAT_EQ(r.cost, 99.5f);
  EXPECT_EQ(r.isService, 1);
  EXPECT_EQ(r.hidden, 1);
  EXPECT_EQ(r.variants, "red|green");
  EXPECT_EQ(r.typeIndex, -1);
  EXPECT_FLOAT_EQ(r.secondPrice, 250);
  EXPECT_EQ(r.mainImage, "main.gif");
  EXPECT_EQ(r.alias[3], "kept");
}

TEST(GoodsDialogModelTest, AStaleTypeShowsAsNoneAndTypesAreEditedInTheList) {
  views::ColourList types = {{"Zero", 0}};
  store::TGoods g = NewGood();
  // Index 7 is past the one-entry list, so the picker must fall back to "Нет" (entry 0).
  g.typeIndex = 7;
  GoodsDialogModel m(g, types);
  EXPECT_EQ(m.picker.chosen, 0);
  EXPECT_TRUE(m.picker.enabled);
  EXPECT_FALSE(m.picker.changeEnabled);

  std::string title;
  // Stands in for the user's edit: it records the window title and supplies a name and colour.
  views::EditValueFn edit = [&title](const std::string& t, const std::string&, int32_t& colour, std::string& name,
                                     const std::vector<std::string>&) {
    title = t;
    name = "Cables";
    colour = 0x0000FF;
    return true;
  };
  ASSERT_TRUE(m.AddType(edit));
  EXPECT_EQ(title, RU("Создание нового типа товаров"));
  ASSERT_EQ(types.size(), 2u);
  // The new entry is appended at index 1 and becomes the picker's choice.
  EXPECT_EQ(m.Result().typeIndex, 1);

  testing::ScriptedUi ui;
  // The scripted Yes confirms the deletion prompt checked below.
  ui.Answer(util::Answer::Yes);
  ASSERT_TRUE(m.DeleteType(ui));
  EXPECT_EQ(ui.shown.back(), RU("YN: Удалить Cables ?"));
  // With the chosen entry deleted, the picker is back on "Нет".
  EXPECT_EQ(m.Result().typeIndex, -1);
}

TEST(GoodsDialogModelTest, PictureFieldShowsSizeOnlyForAnExistingFile) {
  testing::TempDir dir;
  // The size callback ignores the contents, so the file only has to exist.
  testing::WriteAll(dir.file("a.gif"), "GIF89a");
  auto size = [](const std::string&, int& w, int& h) {
    w = 16;
    h = 8;
    return true;
  };
  const PictureView there = PictureFieldView(dir.file("a.gif"), size);
  EXPECT_TRUE(there.shown);
  EXPECT_EQ(there.sizeText, "16 x 8");
  EXPECT_EQ(there.textColour, 0);
  // A file that does not exist, a directory and the empty path must all show as missing.
  for (const std::string& path : {dir.file("none.gif"), dir.path(), std::string()}) {
    const PictureView missing = PictureFieldView(path, size);
    EXPECT_FALSE(missing.shown) << path;
    EXPECT_EQ(missing.sizeText, "");
    EXPECT_EQ(missing.textColour, kPictureMissingColour);
  }
}

}  // namespace
}  // namespace vondrel::book
