/*
 * Checks that names meant to climb out of the root or to carry control characters give one
 * component under it, and that clients with the same name never get the same path.
 */
#include "book/client_folder.h"

#include <gtest/gtest.h>

#include "book/client_book.h"
#include "mail/test_store.h"

namespace vondrel::book {
namespace {

TEST(ClientFolder, HostileNamesStayInsideTheRoot) {
  // The control-character case passes length 14, which takes in the literal's terminating NUL; the
  // NUL also becomes '_', hence the two trailing underscores.
  struct Case {
    std::string name;
    std::string folder;
  } cases[] = {
      {"Ivan Petrov", "/data/clients/Ivan Petrov"},
      {"..", "/data/clients/client 0"},
      {"../../etc", "/data/clients/_.._etc"},
      {"a/b\\c", "/data/clients/a_b_c"},
      {"  . hidden . ", "/data/clients/hidden"},
      {std::string("tab\tnew\nline\x7f", 14), "/data/clients/tab_new_line__"},
      {"", "/data/clients/client 0"},
      {"C:\\Windows", "/data/clients/C__Windows"},
      {std::string(300, 'x'), "/data/clients/" + std::string(kClientFolderNameMax, 'x')},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh store, so the created record is 0 and names that come out empty fall
    // back to "client 0".
    mail::testing::TestStore t;
    ClientFolders folders;
    ClientBook book(t.store, folders);
    book.clientFoldersRoot = "/data/clients/";
    const int32_t u = book.CreateUser(false, "", -1);
    t.users[u].data[store::kName - 1] = c.name;
    EXPECT_EQ(ClientFolderPath(book, u), c.folder) << c.name;
  }
}

TEST(ClientFolder, TwoClientsNeverShareAFolder) {
  mail::testing::TestStore t;
  ClientFolders folders;
  ClientBook book(t.store, folders);
  EXPECT_EQ(ClientFolderPath(book, 0), "");
  book.clientFoldersRoot = "/r";
  const int32_t a = book.CreateUser(false, "", -1);
  const int32_t b = book.CreateUser(false, "ann@x.ru", -1);
  const int32_t c = book.CreateUser(false, "", -1);
  for (int32_t u : {a, b, c}) t.users[u].data[store::kName - 1] = "Ann";
  EXPECT_EQ(ClientFolderPath(book, b), "/r/Ann");
  // The stored folder ends in a slash, yet it still blocks "/r/Ann".
  t.users[a].folder = "/r/Ann/";
  EXPECT_EQ(ClientFolderPath(book, b), "/r/Ann (2)");
  t.users[b].folder = ClientFolderPath(book, b);
  EXPECT_EQ(ClientFolderPath(book, b), "/r/Ann (2)");  // its own folder stays its own
  // Record a is deleted but still names "/r/Ann/", and b holds "/r/Ann (2)", so c gets " (3)".
  book.DeleteUser(a, false);  // a freed record keeps naming its folder
  EXPECT_EQ(ClientFolderPath(book, c), "/r/Ann (3)");
  t.users[b].data[store::kName - 1] = "";
  EXPECT_EQ(ClientFolderPath(book, b), "/r/ann@x.ru");
}

}  // namespace
}  // namespace vondrel::book
