#include "views/value_dialog_model.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"

namespace vondrel::views {
namespace {

const std::vector<std::string> kTaken = {RU("Нет"), "Rent", RU("Еда")};

TEST(ValueNameTest, AnEmptyNameCannotBeConfirmedAndShowsNoError) {
  ValueNameModel m("Type creation", "Type:", "", 0, kTaken);
  EXPECT_FALSE(m.okEnabled());
  EXPECT_EQ(m.errorText(), "");
  EXPECT_TRUE(m.colourShown());
  m.SetText("Travel");
  EXPECT_TRUE(m.okEnabled());
  m.SetText("");
  EXPECT_FALSE(m.okEnabled());
  EXPECT_EQ(m.errorText(), "");
}

TEST(ValueNameTest, RenamingToItsOwnNameIsAllowedToAnotherInAnyCaseIsNot) {
  ValueNameModel m("Type changes", "Type:", "Rent", 5, kTaken);
  EXPECT_TRUE(m.okEnabled());  // the given name itself
  m.SetText("rent");           // not exactly the given name, and taken ignoring case
  EXPECT_FALSE(m.okEnabled());
  EXPECT_EQ(m.errorText(), RU("Такое название уже существует!"));
  m.SetText(RU("ЕДА"));
  EXPECT_FALSE(m.okEnabled());
  m.SetText(RU("нет"));  // the picker's "Нет"
  EXPECT_FALSE(m.okEnabled());
  m.SetText("Rents");
  EXPECT_TRUE(m.okEnabled());
  EXPECT_EQ(m.errorText(), "");
  m.SetColour(9);
  EXPECT_EQ(m.colour(), 9);
}

TEST(ValueNameTest, WithoutColourAndTheDefaultLabel) {
  ValueNameModel m("Header changes", "", "text", kNoColour, {});
  EXPECT_FALSE(m.colourShown());
  EXPECT_EQ(m.label(), RU("Название:"));
  EXPECT_TRUE(m.okEnabled());
}

}  // namespace
}  // namespace vondrel::views
