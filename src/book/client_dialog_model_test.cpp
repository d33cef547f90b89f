/*
 * Tests the dialog model against an in-memory test store. They cover a full load, store and reload
 * round trip, the time-offset conversions, creating, deleting and numbering legal entities, and
 * company text lacking its number line. The fixture fixes the decimal separator to a comma and
 * supplies a state list and an unsorted country list, and each Open builds a fresh model from the
 * store's current record.
 */
#include "book/client_dialog_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail/test_store.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::book {
namespace {

// Converts this file's UTF-8 literals to CP1251 for comparison with the model's texts.
std::string Ru(const char* utf8) { return util::Utf8ToCp1251(utf8); }

class ClientDialogModelTest : public ::testing::Test {
 protected:
  // Adds an in-use client with fixed registration and activity times and returns its index.
  int32_t AddClient() {
    store::TUsers u;
    u.inUse = 1;
    u.registered = util::EncodeDateTime(2024, 3, 5, 14, 7, 0);
    u.lastActivity = util::EncodeDateTime(2024, 4, 1, 9, 30, 0);
    ts.users.push_back(u);
    return static_cast<int32_t>(ts.users.size()) - 1;
  }
  ClientDialogModel Open(int32_t client) { return ClientDialogModel(book, client, states, countries); }
  // Answers questions from the list, recording them.
  AskFn Answers(std::vector<bool> answers) {
    // The lambda records each question and answers from the front of its own copy of the list; an
    // exhausted list answers No.
    return [this, answers](const std::string& q) mutable {
      asked.push_back(q);
      const bool a = !answers.empty() && answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return a;
    };
  }

  // With a comma separator, 150 minutes shows as "2,5".
  util::ScopedDecimalSeparator comma{','};
  mail::testing::TestStore ts;
  ClientFolders folders;
  ClientBook book{ts.store, folders};
  // The empty middle entry is expected to be left out of the drop-down, leaving "Paid" second.
  views::ColourList states = {{Ru("Заказ"), 0x0000FF}, {"", 0}, {"Paid", 0x00FF00}};
  // The lower-case "germany" checks both the case-insensitive sort and the exact-match country
  // lookup.
  std::vector<std::string> countries = {"Russia", "Austria", "germany"};
  std::vector<std::string> asked;
};

TEST_F(ClientDialogModelTest, LoadsTheClientAndStoresEveryFieldBack) {
  const int32_t c = AddClient();
  store::TUsers& u = ts.users[0];
  u.timeOffset = 150;
  u.country = 0;
  // Data indices are code minus one. Here data[0] is the name, data[10] the state and data[11] the
  // notes; later data[13] holds the company text and data[14] and data[15] the first and last
  // name.
  u.data[0] = "Ivan Petrov";
  u.data[10] = "Paid";
  u.data[11] = "note";
  u.cookies = {"abc"};
  ClientDialogModel m = Open(c);
  EXPECT_EQ(m.fields.registered, "05.03.2024 14:07");
  EXPECT_EQ(m.fields.lastActivity, "01.04.2024 09:30");
  EXPECT_EQ(m.fields.timeOffset, "2,5");
  EXPECT_EQ(m.fields.name, "Ivan Petrov");
  EXPECT_EQ(m.fields.state, "Paid");
  EXPECT_EQ(m.fields.country, "Russia");
  EXPECT_EQ(m.fields.cookies, "abc");
  // Sorted ignoring case: Austria, germany, Russia.
  EXPECT_EQ(m.countries, (std::vector<std::string>{"Austria", "germany", "Russia"}));
  ASSERT_EQ(m.states.size(), 2u);
  EXPECT_EQ(m.states[1].colour, 0x00FF00);

  m.fields.firstName = "John";
  // Only the first name is set, so no name is composed yet.
  EXPECT_FALSE(m.NamePartChanged());  // the last name is still empty
  m.fields.lastName = "Smith";
  EXPECT_TRUE(m.NamePartChanged());
  EXPECT_EQ(m.fields.name, "John Smith");
  m.fields.timeOffset = "";
  m.fields.company = "Acme";
  m.fields.site = "acme.example";
  m.fields.emails = "john@example.com\nJane <jane@example.com>";
  m.fields.country = "germany";
  m.fields.region = "Bavaria";
  m.fields.city = "Munich";
  m.fields.zip = "80331";
  m.fields.address = "Street 1";
  m.fields.phone = "+49 1";
  m.fields.state = Ru("Заказ");
  m.fields.notes = "two\nlines";
  // The IP text mixes a valid address, a short "1.2.3", a zero address, a duplicate and padding.
  // The reload below keeps only the two distinct real addresses.
  m.fields.ips = "10.0.0.1\n1.2.3\n0.0.0.0\n10.0.0.1\n 192.168.1.20 ";
  // The cookie text has padding and a blank line; only trimmed non-empty values are stored.
  m.fields.cookies = " c1 \n\nc2";
  m.Store();

  // The emptied time field stores the unknown value.
  EXPECT_EQ(u.timeOffset, kUnknownTimeOffset);
  EXPECT_EQ(u.data[0], "John Smith");
  EXPECT_EQ(u.data[14], "John");
  EXPECT_EQ(u.data[15], "Smith");
  EXPECT_EQ(u.data[1], "Acme");
  EXPECT_EQ(u.data[12], "acme.example");
  // "germany" is index 2 in the unsorted list, not in the sorted drop-down.
  EXPECT_EQ(u.country, 2);
  EXPECT_EQ(u.data[16], "Bavaria");
  EXPECT_EQ(u.data[2], "Munich");
  EXPECT_EQ(u.data[17], "80331");
  EXPECT_EQ(u.data[3], "Street 1");
  EXPECT_EQ(u.data[4], "+49 1");
  EXPECT_EQ(u.data[10], Ru("Заказ"));
  EXPECT_EQ(u.data[11], "two\nlines");
  EXPECT_EQ(u.cookies, (std::vector<std::string>{"c1", "c2"}));
  ASSERT_EQ(u.emails.size(), 2u);
  // Store saves the client record in the test store.
  EXPECT_TRUE(ts.WasSaved(store::kKindUser, c));

  // The stored client loads back into the same fields.
  ClientDialogModel again = Open(c);
  EXPECT_EQ(again.fields.ips, "10.0.0.1\n192.168.1.20");
  // The CR and LF conversions round-trip the two addresses unchanged.
  EXPECT_EQ(again.fields.emails, "john@example.com\nJane <jane@example.com>");
  EXPECT_EQ(again.fields.country, "germany");
  EXPECT_EQ(again.fields.timeOffset, "");
  EXPECT_EQ(again.fields.notes, "two\nlines");
}

TEST_F(ClientDialogModelTest, TimeDifferenceIsStoredInMinutes) {
  const struct {
    const char* text;
    int32_t minutes;
  } cases[] = {{"2,5", 150}, {"2.5", 150}, {"", 1000}, {"  ", 1000}, {"-3", -180}, {"x", 0}, {"0,33", 20}};
  for (const auto& c : cases) EXPECT_EQ(TimeOffsetMinutes(c.text), c.minutes) << c.text;
  EXPECT_EQ(TimeOffsetText(1000), "");
  EXPECT_EQ(TimeOffsetText(-180), "-3");
  // 20 minutes formats back to "0,33", so a stored value displays as it was typed.
  EXPECT_EQ(TimeOffsetText(20), "0,33");
}

TEST_F(ClientDialogModelTest, LegalEntitiesAreCreatedDeletedAndNumbered) {
  const int32_t c = AddClient();
  ClientDialogModel m = Open(c);
  // With no entities the selector has one empty entry.
  EXPECT_EQ(m.EntityNames(), (std::vector<std::string>{""}));  // none: one empty entry
  // Entity 0 equals the default number 0, so the box starts checked.
  EXPECT_TRUE(m.useInDocuments);
  m.entity[0] = "First Ltd";
  m.entity[5] = "7700";
  // Yes copies the shown fields, including the tax line "7700", into the new entity 1.
  m.CreateEntity(Answers({true}));  // a copy of the shown one
  EXPECT_EQ(asked.back(), Ru("Создать на основе выделенного ") + "First Ltd ?");
  EXPECT_EQ(m.selectedEntity(), 1);
  EXPECT_EQ(m.entity[5], "7700");
  m.entity[0] = "Second Ltd";
  // The write-back inside CreateEntity puts "Second Ltd" into entity 1, and No makes entity 2
  // blank.
  m.CreateEntity(Answers({false}));  // ten empty lines
  EXPECT_EQ(m.selectedEntity(), 2);
  EXPECT_EQ(m.entity[0], "");
  m.entity[0] = "Third";
  m.WriteBackEntity();
  EXPECT_EQ(m.EntityNames(), (std::vector<std::string>{"First Ltd", "Second Ltd", "Third"}));
  // The number is still 0, so entity 2 is not the documents entity.
  EXPECT_FALSE(m.useInDocuments);

  // Deleting asks by name; No keeps it.
  m.ChooseEntity(1);
  // No leaves the three entities untouched and returns false.
  EXPECT_FALSE(m.DeleteEntity(Answers({false})));
  EXPECT_EQ(asked.back(), Ru("Удалить ") + "Second Ltd ?");
  EXPECT_TRUE(m.DeleteEntity(Answers({true})));
  // Deleting selects entity 0 and leaves two entities.
  EXPECT_EQ(m.selectedEntity(), 0);
  EXPECT_EQ(m.EntityNames(), (std::vector<std::string>{"First Ltd", "Third"}));

  // The checked box makes the selected entity the one used in documents.
  m.ChooseEntity(1);
  m.useInDocuments = true;
  m.Store();
  const std::string& stored = ts.users[0].data[13];
  // The last 20 characters are CR LF, the marker and "1", since the box was set while entity 1
  // ("Third") was shown.
  EXPECT_EQ(stored.substr(stored.size() - 20), "\r\n/%CompanyNumber%/1");
  EXPECT_EQ(stored.rfind("First Ltd\r\n", 0), 0u);
  ClientDialogModel again = Open(c);
  EXPECT_EQ(again.EntityNames(), (std::vector<std::string>{"First Ltd", "Third"}));
  // The reopened model starts on entity 0, which is not number 1.
  EXPECT_FALSE(again.useInDocuments);
  again.ChooseEntity(1);
  EXPECT_TRUE(again.useInDocuments);
}

TEST_F(ClientDialogModelTest, CompanyTextWithoutANumberLineLosesItsLastLine) {
  const int32_t c = AddClient();
  // With no marker line, "last" is taken as the number line and dropped, so the number is 0.
  ts.users[0].data[13] = "Only Ltd\r\nphone\r\nlast";
  ClientDialogModel m = Open(c);
  EXPECT_EQ(m.RawCompanyLines(), "Only Ltd\nphone");
  EXPECT_EQ(m.entity[0], "Only Ltd");
  EXPECT_TRUE(m.useInDocuments);
}

}  // namespace
}  // namespace vondrel::book
