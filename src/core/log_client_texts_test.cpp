/*
 * Checks that the log texts read through the client book on each call, so a name-order switch made
 * after they were built still changes the name.
 */
#include "core/log_client_texts.h"

#include <gtest/gtest.h>

#include "core/workspace.h"
#include "testing/scripted_ui.h"

namespace vondrel::core {
namespace {

// The texts follow the book, its name-order setting included.
TEST(LogClientTextsTest, NameAndSummaryComeFromTheBook) {
  vondrel::testing::ScriptedUi ui;
  Workspace ws(ui, ProgramEnvironment{});
  ws.users.resize(1);
  store::TUsers& u = ws.users[0];
  u.inUse = 1;
  // The data slots are indexed by the field constants minus one.
  u.data[store::kFirstName - 1] = "Ivan";
  u.data[store::kLastName - 1] = "Petrov";
  u.data[store::kCompany - 1] = "Acme";
  const logs::ClientTexts t = LogClientTexts(ws.clientBook);
  EXPECT_EQ(t.name(0), "Ivan Petrov");
  EXPECT_EQ(t.summary(0), "        Ivan Petrov, (Acme)");
  ws.clientBook.lastNameFirst = true;
  EXPECT_EQ(t.name(0), "Petrov Ivan");
  // LogClientTexts never sets queued, so it stays empty.
  EXPECT_FALSE(t.queued);
}

}  // namespace
}  // namespace vondrel::core
