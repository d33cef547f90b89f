/*
 * Exercises the template table through its free functions and its two classes. The tests cover
 * grouping and sorting of the tab lists, slot reuse after deletion, names taken from text, find
 * next and filter, the producer's heading rows, and a save and load through the Line file store.
 */
#include "mail/templates/template_table.h"

#include <gtest/gtest.h>

#include "store/whole_file.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/ui.h"

namespace vondrel::mail {
namespace {

// Members are built in declaration order, so `lines` and `types` exist before `book` binds
// references to them. `changes` counts calls of the changed hook. Type 0 is "Бэ" and type 1 is
// "А", so group order follows the index, not the type name.
struct Book {
  std::vector<store::TLines> lines;
  views::ColourList types{{RU("Бэ"), 0x0000FF}, {RU("А"), 0x00FF00}};
  int changes = 0;
  TemplateBook book{lines, types, {}, [this] { ++changes; }};
  std::vector<std::string> Names(int tab) const {
    std::vector<std::string> out;
    // The names of one tab's list, in display order.
    for (int32_t i : book.lists[static_cast<size_t>(tab)]) out.push_back(lines[static_cast<size_t>(i)].name);
    return out;
  }
};

// Overrides the name and type that NewTemplate set, keeping "text of <name>" as the text.
store::TLines Line(const std::string& name, int kind, int32_t type) {
  store::TLines l = NewTemplate("text of " + name, kind, "");
  l.name = name;
  l.type = type;
  return l;
}

TEST(TemplateTable, ListsGroupByTypeThenName) {
  Book b;
  CreateLine(b.book, Line("zeta", kTemplateFragment, 1));
  CreateLine(b.book, Line("beta", kTemplateLetter, 0));
  CreateLine(b.book, Line("alpha", kTemplateFragment, 1));
  CreateLine(b.book, Line("omega", kTemplateMisc, -1));
  CreateLine(b.book, Line("Alpha", kTemplateFragment, -1));
  // Each CreateLine ran the hook once.
  EXPECT_EQ(b.changes, 5);
  // Untyped first, then type 0 (B), then type 1 (A); by name within each.
  EXPECT_EQ(b.Names(kTemplateAll), (std::vector<std::string>{"Alpha", "omega", "beta", "alpha", "zeta"}));
  EXPECT_EQ(b.Names(kTemplateFragment), (std::vector<std::string>{"Alpha", "alpha", "zeta"}));
  EXPECT_EQ(b.Names(kTemplateLetter), (std::vector<std::string>{"beta"}));
  EXPECT_EQ(b.Names(kTemplateMisc), (std::vector<std::string>{"omega"}));

  // A deleted slot is reused by the next template.
  DeleteLine(b.book, 1);
  // Slot 1 held "beta", the only letter.
  EXPECT_EQ(b.Names(kTemplateLetter), std::vector<std::string>{});
  // Freed slot 1 is the first free one, so it is reused instead of appending index 5.
  EXPECT_EQ(CreateLine(b.book, Line("new", kTemplateLetter, -1)), 1);
  EXPECT_TRUE(ReplaceLine(b.book, 1, Line("renamed", kTemplateLetter, -1)));
  EXPECT_EQ(b.Names(kTemplateLetter), std::vector<std::string>{"renamed"});
  // Index 99 is past the table, so nothing is replaced.
  EXPECT_FALSE(ReplaceLine(b.book, 99, Line("x", 1, -1)));
}

TEST(TemplateTable, NamesFromText) {
  EXPECT_EQ(TemplateName("first line\r\nsecond\r\nthird", kTemplateFragment, ""), "first line");
  EXPECT_EQ(TemplateName("body", kTemplateLetter, "Subject"), "Subject");
  std::string words;
  while (words.size() < 150) words += "word ";
  // Thirty "word " pieces make exactly 150 bytes, so the first line is over the limit.
  words.resize(150);
  const std::string name = TemplateName(words, kTemplateMisc, "");
  EXPECT_LE(name.size(), 100u);
  EXPECT_EQ(name, words.substr(0, 99));  // "word " x 20 without the trailing space
  const std::string oneWord(150, 'x');
  // A single 150-byte word has no space to cut at.
  EXPECT_EQ(TemplateName(oneWord, kTemplateFragment, ""), oneWord.substr(0, 100));
  const store::TLines l = NewTemplate("a\r\nb", kTemplateFragment, "");
  EXPECT_EQ(l.type, -1);
  EXPECT_EQ(l.inUse, 1);
}

TEST(TemplateTable, SearchFindsAndFilters) {
  Book b;
  CreateLine(b.book, Line("Greeting", kTemplateFragment, -1));
  // This is a letter, so its name is its subject. The search word occurs only in its text, in
  // capitals, and matches after lower-casing.
  store::TLines price = NewTemplate(RU("Цены на ТОВАРЫ"), kTemplateLetter, RU("Прайс"));
  CreateLine(b.book, price);
  TemplateSearch search(b.book);
  views::SearchQuery q;
  q.text = RU("товары");
  EXPECT_EQ(search.FindNext(q, kTemplateAll, 0), 2);  // "Greeting" then the letter named "Прайс"
  // The fragment list holds only "Greeting".
  EXPECT_EQ(search.FindNext(q, kTemplateFragment, 0), -1);
  EXPECT_EQ(search.Filter(q, kTemplateAll), 1);
  EXPECT_EQ(b.Names(kTemplateFilter), std::vector<std::string>{RU("Прайс")});
  q.text = "nothing";
  EXPECT_EQ(search.Filter(q, kTemplateAll), 0);
  EXPECT_EQ(b.Names(kTemplateFilter).size(), 1u);  // a miss leaves the list as it was
}

TEST(TemplateTable, ProducerHeadsEachTypeGroup) {
  Book b;
  CreateLine(b.book, Line("one", kTemplateFragment, -1));
  CreateLine(b.book, Line("two", kTemplateFragment, 0));
  CreateLine(b.book, Line("three", kTemplateFragment, 0));
  TemplateProducer producer(b.book);
  views::TViewMode view;
  view.itemCount = producer.ItemCount(views::kModeTemplates, kTemplateAll);
  ASSERT_EQ(view.itemCount, 3);
  views::ViewPage page;
  page.capacity = views::kPageRows;
  producer.Produce(views::kModeTemplates, view, page);
  // Three items plus one heading before the first type-0 item; the untyped "one" gets none.
  ASSERT_EQ(page.used, 4);
  EXPECT_EQ(page.rows[0].cells[1].text, "one");
  EXPECT_EQ(page.rows[1].rowKind, views::kRowGroupHeading);
  EXPECT_EQ(page.rows[1].cells[1].text, RU("Бэ"));
  EXPECT_EQ(page.rows[1].cells[1].textColour, 0x0000FF);
  // Within type 0, "three" sorts before "two" by name.
  EXPECT_EQ(page.rows[2].cells[1].text, "three");
  // The last cell holds the first line of the text.
  EXPECT_EQ(page.rows[3].cells[2].text, "text of two");
}

TEST(TemplateTable, TemplatesSurviveTheLineFile) {
  vondrel::testing::TempDir dir;
  util::NullUi ui;
  std::vector<store::TLines> saved;
  {
    views::ColourList types;
    // No types and no changed hook; the table functions skip an empty hook.
    TemplateBook book{saved, types, {}, {}};
    store::TLines l = NewTemplate(RU("Здравствуйте, %name%!\r\nСпасибо."), kTemplateLetter, RU("Заказ"));
    l.colour = 0xBBFFBB;
    CreateLine(book, l);
    CreateLine(book, NewTemplate("fragment", kTemplateFragment, ""));
    // Deleting slot 1 leaves a freed entry in the vector instead of removing it.
    DeleteLine(book, 1);
    store::WholeFileStore files(dir.path(), ui, {.lines = &saved});
    ASSERT_TRUE(files.SaveFileData2(store::kKindLine).ok());
  }
  std::vector<store::TLines> loaded;
  store::WholeFileStore files(dir.path(), ui, {.lines = &loaded});
  ASSERT_TRUE(files.LoadFileData2(store::kKindLine));
  EXPECT_EQ(loaded, saved);
  // Both slots are saved, the freed one included.
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].subject, RU("Заказ"));
  // The letter's name was taken from its subject.
  EXPECT_EQ(loaded[0].name, RU("Заказ"));
  EXPECT_EQ(loaded[1].inUse, 0);
}

}  // namespace
}  // namespace vondrel::mail
