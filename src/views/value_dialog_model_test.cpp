/*
 * Checks the name dialog model against a taken list that mixes Russian and English names. An empty
 * name disables OK and shows no error. The given name is accepted when typed exactly, while case
 * variants of any taken name are refused. The default label and the error text follow the language
 * set through ScopedLanguage.
 */
#include "views/value_dialog_model.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::views {
namespace {

const std::vector<std::string> kTaken = {RU("Нет"), "Rent", RU("Еда")};

TEST(ValueNameTest, AnEmptyNameCannotBeConfirmedAndShowsNoError) {
  // A colour of 0 is not kNoColour, so the swatch shows.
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
  EXPECT_EQ(m.errorText(), "Already exists!");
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
  util::ScopedLanguage english(1);
  ValueNameModel m("Header changes", "", "text", kNoColour, {});
  EXPECT_FALSE(m.colourShown());
  EXPECT_EQ(m.label(), "Name:");
  EXPECT_TRUE(m.okEnabled());
  // The language is read when a model is built, so r gets the Russian texts while m keeps the
  // English label it was built with.
  util::ScopedLanguage russian(0);
  ValueNameModel r("Header changes", "", "text", kNoColour, {"text2"});
  EXPECT_EQ(r.label(), RU("Название:"));
  r.SetText("TEXT2");
  EXPECT_EQ(r.errorText(), RU("Такое название уже существует!"));
}

}  // namespace
}  // namespace vondrel::views
