/*
 * Tests the colour-list operations: the first-start contents, free slots left by DeleteSC and
 * reused by AddSC, the case rules of GetSC and GetType, the picker built by UpdateType, and the
 * add, change and delete steps. A scripted name dialog and a ScriptedUi drive those steps.
 * ScopedLanguage sets the interface language for one test: 1 gives the English texts and 0 the
 * Russian ones.
 */
#include "views/colour_list.h"

#include <gtest/gtest.h>

#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::views {
namespace {

ColourList Three() { return {{"A", 1}, {"B", 2}, {"C", 3}}; }

TEST(ColourListTest, StartContents) {
  const auto lists = DefaultColourLists();
  ASSERT_EQ(lists[kClientStates].size(), 1u);
  EXPECT_EQ(lists[kClientStates][0].name, RU("Заказ"));
  EXPECT_EQ(lists[kClientStates][0].colour, 0x0000FF);  // red (255, 0, 0)
  EXPECT_TRUE(lists[kGoodsTypes].empty());
  EXPECT_TRUE(lists[kTemplateTypes].empty());
  EXPECT_TRUE(lists[kMoneyCategories].empty());
}

// Deleting B leaves a free slot at 1 that GetStr skips. "D" fills that slot, and "E" is then
// appended at position 3.
TEST(ColourListTest, DeletingTheMiddleEntryLeavesAFreeSlotThatTheNextAddTakes) {
  ColourList list = Three();
  DeleteSC(list, 1);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].name, "");
  EXPECT_EQ(GetStr(list), "A\rC");
  EXPECT_EQ(AddSC(list, "D", 4), 1);
  EXPECT_EQ(list[1], (store::TSC{"D", 4}));
  EXPECT_EQ(AddSC(list, "E", 5), 3);
  EXPECT_EQ(list.size(), 4u);
}

TEST(ColourListTest, DeletingTheLastEntryShortensTheList) {
  ColourList list = Three();
  DeleteSC(list, 2);
  EXPECT_EQ(list.size(), 2u);
  // The entry before it is a free slot: it stays, now at the end.
  ColourList gap = Three();
  // Deleting position 1 and then position 2 removes only C. The free slot at 1 stays as the last
  // entry, and positions outside the list change nothing.
  DeleteSC(gap, 1);
  DeleteSC(gap, 2);
  ASSERT_EQ(gap.size(), 2u);
  EXPECT_EQ(gap[1].name, "");
  DeleteSC(gap, -1);
  DeleteSC(gap, 7);
  EXPECT_EQ(gap.size(), 2u);
}

TEST(ColourListTest, GetScIgnoresCaseGetTypeDoesNot) {
  ColourList list = {{RU("Заказ"), 0}, {"", 0}, {"Paid", 0}};
  EXPECT_EQ(GetSC(list, RU("заказ")), 0);
  EXPECT_EQ(GetSC(list, "PAID"), 2);
  EXPECT_EQ(GetSC(list, ""), -1);  // free slots are not found
  // GetType compares exactly, so the lower-cased Russian name is not found.
  EXPECT_EQ(GetType(RU("заказ"), list), -1);
  EXPECT_EQ(GetType(RU("Заказ"), list), 0);
  EXPECT_EQ(GetType("", list), -1);
}

TEST(ColourListTest, PickerOfAnEmptyListIsDisabledOnNone) {
  util::ScopedLanguage english(1);
  // An empty list gives only "None", so the picker is disabled and "anything" cannot be chosen.
  const Picker p = UpdateType("anything", {});
  EXPECT_EQ(p.Texts(), std::vector<std::string>{"None"});
  EXPECT_FALSE(p.enabled);
  EXPECT_EQ(p.chosen, 0);
  EXPECT_FALSE(p.changeEnabled);
  EXPECT_FALSE(p.deleteEnabled);
}

TEST(ColourListTest, PickerChoosesTheCurrentNameAndKeepsColoursAndPositions) {
  util::ScopedLanguage russian(0);
  // The free slot is left out of the drop-down, so "Rent" is entry 1 at list position 0, and
  // "Food" is entry 2 at list position 2.
  ColourList list = {{"Rent", 0x0000FF}, {"", 0}, {"Food", 0x00FF00}};
  Picker p = UpdateType("Food", list);
  EXPECT_EQ(p.Texts(), (std::vector<std::string>{RU("Нет"), "Rent", "Food"}));
  EXPECT_TRUE(p.enabled);
  EXPECT_EQ(p.chosen, 2);
  EXPECT_EQ(p.ChosenPosition(), 2);
  EXPECT_EQ(p.entries[0].colour, 0);
  EXPECT_EQ(p.entries[1].colour, 0x0000FF);
  EXPECT_TRUE(p.changeEnabled && p.deleteEnabled);
  p.Choose(0);
  EXPECT_FALSE(p.changeEnabled || p.deleteEnabled);
  EXPECT_EQ(p.ChosenPosition(), -1);
  EXPECT_EQ(UpdateType("food", list).chosen, 0);  // the drop-down entry must be equal
}

TEST(ColourListTest, AddChangeDeleteThroughTheNameDialogAndTheQuestion) {
  util::ScopedLanguage english(1);
  ColourList list;
  Picker picker = UpdateType("", list);
  std::vector<std::string> seenTaken;
  std::string seenTitle, seenLabel;
  // Starting at -5 lets the test see that the add dialog is given colour 0.
  int32_t seenColour = -5;
  std::string answer = "Rent";
  int32_t answerColour = 0x112233;
  EditValueFn edit = [&](const std::string& title, const std::string& label, int32_t& colour, std::string& name,
                         const std::vector<std::string>& taken) {
    seenTitle = title;
    seenLabel = label;
    seenColour = colour;
    seenTaken = taken;
    name = answer;
    colour = answerColour;
    return true;
  };
  ASSERT_TRUE(AddColourEntry(list, picker, MoneyCategoryTexts(), edit));
  EXPECT_EQ(seenTitle, "Type creation");
  EXPECT_EQ(seenLabel, "Type:");
  EXPECT_EQ(seenColour, 0);  // black
  // The taken names are the picker's texts before the add, which here is only "None".
  EXPECT_EQ(seenTaken, std::vector<std::string>{"None"});
  EXPECT_EQ(list, (ColourList{{"Rent", 0x112233}}));
  EXPECT_EQ(picker.ChosenText(), "Rent");
  EXPECT_TRUE(picker.enabled && picker.changeEnabled);

  answer = "Rent2";
  answerColour = 7;
  ASSERT_TRUE(ChangeColourEntry(list, picker, MoneyCategoryTexts(), edit));
  EXPECT_EQ(seenTitle, "Type changes");
  // The change dialog starts on the entry's stored colour.
  EXPECT_EQ(seenColour, 0x112233);
  EXPECT_EQ(list, (ColourList{{"Rent2", 7}}));
  EXPECT_EQ(picker.ChosenText(), "Rent2");

  testing::ScriptedUi ui;
  ui.Answer(util::Answer::No);
  EXPECT_FALSE(DeleteColourEntry(list, picker, MoneyCategoryTexts(), ui));
  EXPECT_EQ(list.size(), 1u);
  ui.Answer(util::Answer::Yes);
  ASSERT_TRUE(DeleteColourEntry(list, picker, MoneyCategoryTexts(), ui));
  // Both questions were shown: the refused one and the accepted one.
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"YN: Do you want to delete type: Rent2 ?",
                                                "YN: Do you want to delete type: Rent2 ?"}));
  // The only entry is also the last, so deleting it removes it, leaving an empty list and a
  // disabled picker.
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(picker.chosen, 0);
  EXPECT_FALSE(picker.enabled);

  // Nothing chosen: change and delete do nothing; a cancelled add adds nothing.
  EXPECT_FALSE(ChangeColourEntry(list, picker, MoneyCategoryTexts(), edit));
  EXPECT_FALSE(DeleteColourEntry(list, picker, MoneyCategoryTexts(), ui));
  // This dialog always cancels, so AddSC is never reached.
  EditValueFn cancel = [](auto&&...) { return false; };
  EXPECT_FALSE(AddColourEntry(list, picker, MoneyCategoryTexts(), cancel));
  EXPECT_TRUE(list.empty());
}

TEST(ColourListTest, TheOtherListsTexts) {
  EXPECT_EQ(GoodsTypeTexts().createTitle, RU("Создание нового типа товаров"));
  EXPECT_EQ(TemplateTypeTexts().createTitle, RU("Создание нового типа"));
  EXPECT_EQ(GoodsTypeTexts().deletePrefix, RU("Удалить "));
  util::ScopedLanguage russian(0);
  EXPECT_EQ(MoneyCategoryTexts().deletePrefix, RU("Удалить тип: "));
}

}  // namespace
}  // namespace vondrel::views
