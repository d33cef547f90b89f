// The money table is on disk after every change, so a run that ends without
// a normal close (a crash, a kill) loses nothing; and the value lists'
// start contents on a first start.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_ops.h"
#include "core/program_folders_test.h"
#include "core/workspace.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "views/colour_list.h"

namespace vondrel::core {
namespace {

class MoneySavingTest : public ProgramFoldersTest {
 protected:
  // Runs `work` on a started Workspace in a child process that then ends the
  // way `end` says, without the close sequence; returns the child's status.
  template <typename Work>
  int RunChild(Work work, bool kill) {
    const pid_t pid = fork();
    if (pid == 0) {
      testing::ScriptedUi childUi;
      Workspace ws(childUi, env);
      if (!ws.FormCreate()) _exit(2);
      if (!work(ws)) _exit(3);
      if (kill) ::kill(getpid(), SIGKILL);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  static store::TMoneys Op(uint8_t type, float amount, const std::string& name) {
    store::TMoneys op = money::NewMoney(type, util::EncodeDate(2009, 3, 2));
    op.amount = amount;
    op.name = name;
    return op;
  }

  testing::ScriptedUi ui;
};

TEST_F(MoneySavingTest, ACreatedOperationSurvivesAnExitWithoutClose) {
  const int status = RunChild(
      [](Workspace& ws) {
        ws.moneyBook.CreateMoney(Op(money::kIncome, 500, "Sale"));
        ws.moneyBook.CreateMoney(Op(money::kExpense, 200, "Rent"));
        return !ws.moneyChanged;  // saved at once
      },
      false);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  EXPECT_TRUE(ws.previousRunUnclean);  // the run never closed
  ASSERT_EQ(ws.moneys.size(), 2u);
  EXPECT_EQ(ws.moneys[0].name, "Sale");
  EXPECT_EQ(ws.moneys[0].amount, 500);
  EXPECT_EQ(ws.moneys[1].type, money::kExpense);
  EXPECT_FALSE(FileExists(DataDir() + "Money.res"));
}

TEST_F(MoneySavingTest, DeletionsEditsAndMarksSurviveAKill) {
  {
    Workspace ws(ui, env);
    ASSERT_TRUE(ws.FormCreate());
    ws.moneyBook.CreateMoney(Op(money::kIncome, 500, "Sale"));
    ws.moneyBook.CreateMoney(Op(money::kExpense, 200, "Rent"));
    ws.moneyBook.CreateMoney(Op(money::kGoodsPurchase, 100, "Paper"));
    ws.FormClose({"Form1", false, {}});
  }
  const int status = RunChild(
      [](Workspace& ws) {
        if (ws.moneys.size() != 3) return false;
        store::TMoneys edited = ws.moneys[2];
        edited.amount = 150;
        return ws.moneyBook.DeleteMoney(0) && ws.moneyBook.ReplaceMoney(2, edited) &&
               ws.moneyBook.SetMarked(1, true);
      },
      true);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  ASSERT_EQ(ws.moneys.size(), 3u);
  EXPECT_EQ(ws.moneys[0].inUse, 0);
  EXPECT_EQ(ws.moneys[1].marked, 1);
  EXPECT_EQ(ws.moneys[2].amount, 150);
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(MoneySavingTest, BeforeTheDataFolderIsKnownNothingIsWrittenAndTheCloseStillSaves) {
  Workspace ws(ui, env);
  EXPECT_FALSE(ws.SaveMoney());
  ws.moneyBook.CreateMoney(Op(money::kIncome, 1, "early"));
  EXPECT_TRUE(ws.moneyChanged);  // not written yet: the close will
}

TEST_F(MoneySavingTest, AFirstStartHasTheValueListsStartContentsALaterOneItsOwn) {
  {
    Workspace ws(ui, env);
    ASSERT_TRUE(ws.FormCreate());
    EXPECT_EQ(ws.data.colourLists, views::DefaultColourLists());
    EXPECT_EQ(ws.data.stateNames, std::vector<std::string>{RU("Заказ")});
    ws.data.colourLists[views::kClientStates].clear();
    views::AddSC(ws.data.colourLists[views::kMoneyCategories], "Rent", 5);
    ws.FormClose({"Form1", false, {}});
  }
  Workspace ws(ui, env);
  ASSERT_TRUE(ws.FormCreate());
  EXPECT_TRUE(ws.data.colourLists[views::kClientStates].empty());  // emptied by the user: stays empty
  EXPECT_EQ(ws.data.colourLists[views::kMoneyCategories], (views::ColourList{{"Rent", 5}}));
}

}  // namespace
}  // namespace vondrel::core
