/*
 * Checks the text that DeleteQuestion produces for each mode, with the interface language set per
 * case. The cases cover several rules: mails ask only when the delete is permanent or the deleted
 * folder is shown; more than one item adds the count suffix; a single order line adds its name.
 * They also cover the log-file lists, which depend on the list and on permanence, and modes that
 * ask nothing. Expected texts are written in UTF-8 and converted with Utf8ToCp1251 before the
 * comparison.
 */
#include "views/delete_now.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::views {
namespace {

TEST(DeleteNowTest, QuestionsByModeWithTheCountSuffix) {
  struct Case {
    // In these cases, 1 selects the English text and 0 the Russian one wherever chooseText is
    // used; modes with a single RU text give it under either value.
    uint8_t lang;
    int mode;
    bool permanent;
    DeleteContext ctx;
    size_t marked;
    const char* question;  // UTF-8
  };
  const Case cases[] = {
      {1, kModeMails, false, {}, 3, ""},
      {1, kModeMails, true, {}, 1, "Удалить Письмо?"},
      {1, kModeMails, false, {true, kLocalList, ""}, 2, "Удалить Письмо?\r(Total: 2)"},
      {0, kModeClients, false, {}, 3, "Удалить Клиента?\r(Количество: 3)"},
      {1, kModeOrders, false, {}, 1, "Удалить Заказ?"},
      {1, kModeGoods, false, {}, 5, "Удалить Товар?\r(Total: 5)"},
      {1, kModeOrderLines, false, {false, kLocalList, "Widget 2"}, 1, "Удалить Строку?\rWidget 2"},
      {1, kModeMoney, false, {}, 2, "Delete Money record?\r(Total: 2)"},
      {0, kModeMoney, false, {}, 1, "Удалить Денежную операцию?"},
      {1, kModeLogFiles, false, {false, kServerList, ""}, 1, "UnLock Data?"},
      {1, kModeLogFiles, true, {}, 1, "Delete Log file?"},
      {1, kModeLogFiles, false, {}, 4, "Delete link to Log file?\r(Total: 4)"},
      {1, kModeLogFiles, true, {false, kThirdList, ""}, 2, ""},
      {1, kModeTemplates, false, {}, 1, "Удалить Шаблон?"},
      {1, kModeLog, false, {}, 2, ""},
  };
  for (const Case& c : cases) {
    // Held for one loop iteration, so each case runs under its own language setting.
    util::ScopedLanguage lang(c.lang);
    // DeleteQuestion builds its texts with RU, so the UTF-8 expectation is converted with
    // Utf8ToCp1251 to compare like with like.
    EXPECT_EQ(DeleteQuestion(c.mode, c.permanent, c.ctx, c.marked), util::Utf8ToCp1251(c.question))
        << c.mode << " " << c.marked;
  }
}

}  // namespace
}  // namespace vondrel::views
