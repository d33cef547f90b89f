/*
 * Tests the cell editors against a test store holding one in-use client at index 0. They cover
 * field writes by code, the editor chosen for each code, and the country completion cases.
 */
#include "book/client_cell_edit.h"

#include <gtest/gtest.h>

#include "book/client_producer.h"
#include "mail/test_store.h"

namespace vondrel::book {
namespace {

TEST(ClientCellEditTest, ChangesAreWrittenIntoTheClientByFieldCode) {
  mail::testing::TestStore ts;
  ClientFolders folders;
  ClientBook book{ts.store, folders};
  store::TUsers u;
  u.inUse = 1;
  ts.users.push_back(u);
  const std::vector<std::string> countries = {"Russia", "Germany"};
  // The test expects "Smith, John" to split into first name "Smith" and last name "John" through
  // ParseName.
  ASSERT_TRUE(SetClientField(book, 0, store::kName, "Smith, John", countries));
  EXPECT_EQ(ts.users[0].data[store::kFirstName - 1], "Smith");
  EXPECT_EQ(ts.users[0].data[store::kLastName - 1], "John");
  // For the name code the editor ignores the cell text "cell" and starts from the book's display
  // name.
  EXPECT_EQ(EditorText(book, 0, store::kName, "cell"), book.GetName(0, false));
  // Two comma-separated addresses become two e-mail links on the record.
  ASSERT_TRUE(SetClientField(book, 0, kEditEmails, "a@example.com, b@example.com", countries));
  EXPECT_EQ(ts.users[0].emails.size(), 2u);
  ASSERT_TRUE(SetClientField(book, 0, kEditCountry, "Germany", countries));
  EXPECT_EQ(ts.users[0].country, 1);
  // An unknown country overwrites the earlier 1 with 255.
  ASSERT_TRUE(SetClientField(book, 0, kEditCountry, "Atlantis", countries));
  EXPECT_EQ(ts.users[0].country, 255);
  // Notes go to data[kNotes - 1] verbatim, newline included.
  ASSERT_TRUE(SetClientField(book, 0, store::kNotes, "two\nlines", countries));
  EXPECT_EQ(ts.users[0].data[store::kNotes - 1], "two\nlines");
  // Client 1 was never added, so nothing is written and the call reports false.
  EXPECT_FALSE(SetClientField(book, 1, store::kNotes, "x", countries));
  EXPECT_EQ(EditorFor(store::kNotes), CellEditor::Memo);
  EXPECT_EQ(EditorFor(store::kGoodsText), CellEditor::Memo);
  EXPECT_EQ(EditorFor(store::kState), CellEditor::StateList);
  EXPECT_EQ(EditorFor(kEditCountry), CellEditor::CountryList);
  EXPECT_EQ(EditorFor(store::kPhone), CellEditor::Line);
}

TEST(ClientCellEditTest, CountryCompletionTakesTheFirstNameWithThePrefix) {
  const std::vector<std::string> names = {"Austria", "Germany", "Georgia"};
  const struct {
    const char* typed;
    const char* text;
    size_t caret;
  } cases[] = {{"ge", "Germany", 2}, {"GEO", "Georgia", 3}, {"Xy", "xy", 2}, {"", "", 0}};
  for (const auto& c : cases) {
    const Completion got = CompleteCountry(c.typed, names);
    EXPECT_EQ(got.text, c.text) << c.typed;
    EXPECT_EQ(got.caret, c.caret) << c.typed;
  }
}

}  // namespace
}  // namespace vondrel::book
