#include "book/mass/mass_dialog_model.h"

#include <gtest/gtest.h>

#include "book/test_orders.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::book {
namespace {

using ::vondrel::testing::ReadAll;
using ::vondrel::testing::TempDir;
using ::vondrel::testing::WriteAll;

struct DialogFixture {
  TempDir dir;
  testing::OrderFolder f{dir.path()};
  int32_t ann = -1;
  DialogFixture() {
    ann = f.AddClient("Ann");
    f.tables->users[static_cast<size_t>(ann)].emails = ParseClientAddresses(f.tables->store, "ann@x.ru");
    f.clientBook->Save(ann);
  }
};

TEST(MassDialog, ClipboardFilesExportAndHistory) {
  DialogFixture d;
  MassDialogModel m(*d.f.clientBook, MassDialogMode::Main, {}, 1000);
  m.AddClipboard("a@x.ru,\r\nb@x.ru, a@x.ru");
  EXPECT_EQ(m.list().entries.size(), 2u);
  EXPECT_EQ(m.Caption(), RU("Адреса для рассылки (2)"));
  WriteAll(d.dir.file("one.txt"), "c@x.ru\r\nANN@x.ru\r\nbroken");
  ASSERT_TRUE(m.AddFiles({d.dir.file("one.txt")}));
  ASSERT_EQ(m.list().entries.size(), 4u);
  EXPECT_EQ(m.list().entries[3].client, d.ann);
  // A missing file stops there; what was read before stays.
  EXPECT_FALSE(m.AddFiles({d.dir.file("one.txt"), d.dir.file("missing.txt")}));
  // one.txt is read again before the failure, but its three addresses are already present, so
  // Normalise keeps the count at 4.
  EXPECT_EQ(m.list().entries.size(), 4u);
  ASSERT_TRUE(m.Export(d.dir.file("out.txt"), true));
  EXPECT_EQ(ReadAll(d.dir.file("out.txt")), "a@x.ru, b@x.ru, c@x.ru, ANN@x.ru");
  EXPECT_EQ(m.ExportDoneText(), RU("Экспорт выполнен.\rВсего адресов: 4"));
  // The partly read second addition repeats the last line: not added again.
  EXPECT_EQ(m.list().history, RU("1. Добавление из буфера.\r\n2. Добавление из файла: ") + d.dir.file("one.txt") +
                                  "\r\n3. " + RU("Экспорт в файл через запятую: ") + d.dir.file("out.txt") + "\r\n");
  // "Открыть из файла" starts over.
  ASSERT_TRUE(m.OpenFiles({d.dir.file("out.txt")}));
  // out.txt holds the four addresses joined by ", ", so splitting at commas restores all of them
  // after the reset.
  EXPECT_EQ(m.list().entries.size(), 4u);
  EXPECT_EQ(m.list().history.substr(0, 3), "1. ");
  EXPECT_TRUE(m.CanCreateMail());
}

TEST(MassDialog, ViewModeAddsNothingAndKeepsTheMail) {
  DialogFixture d;
  MassList start;
  // The start list is not normalised; its two entries are taken as they are.
  AddAddressText(start, "a@x.ru,b@x.ru");
  MassDialogModel m(*d.f.clientBook, MassDialogMode::View, start, 1000);
  EXPECT_FALSE(m.Editable());
  EXPECT_FALSE(m.CopiesBack());
  EXPECT_FALSE(m.CanCreateMail());
  m.AddClipboard("c@x.ru");
  m.AddTyped("d@x.ru");
  EXPECT_EQ(m.SearchAdd(), 0);
  m.DeleteAll();
  // Both additions and DeleteAll were ignored; only DeleteMarked below changes the view.
  EXPECT_EQ(m.list().entries.size(), 2u);
  m.DeleteMarked({0});
  ASSERT_EQ(m.list().entries.size(), 1u);
  EXPECT_EQ(m.list().entries[0].address, "b@x.ru");
}

TEST(MassDialog, SearchAddsClientsWithAddresses) {
  DialogFixture d;
  d.f.AddClient("NoMail");  // dropped: no address
  MassDialogModel m(*d.f.clientBook, MassDialogMode::Window, {}, 1000);
  SetSearchOrders(m.search(), false);
  // The returned count is 2 while one entry remains, because NoMail has no address and is dropped.
  EXPECT_EQ(m.SearchAdd(), 2);
  ASSERT_EQ(m.list().entries.size(), 1u);
  EXPECT_EQ(m.list().entries[0].client, d.ann);
  EXPECT_EQ(m.list().entries[0].address, "ann@x.ru");
  EXPECT_FALSE(m.CanCreateMail());
}

}  // namespace
}  // namespace vondrel::book
