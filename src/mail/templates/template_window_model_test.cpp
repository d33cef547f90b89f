/*
 * Drives TemplateWindowModel through scripted hooks and a ScriptedUi to check opening, creating,
 * editing, sending, deleting, choosing and searching templates. The fixture seeds the book with
 * one fragment and one letter. It records the template handed to the edit hook, counts closes with
 * Ok and collects compose requests. Each test reads the model's effects from those fields and from
 * the engine's mode state rather than from widgets.
 */
#include "mail/templates/template_window_model.h"

#include <gtest/gtest.h>

#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::mail {
namespace {

class TemplateWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    views::DefineViewModes(w.engine.modes);
    CreateLine(book, NewTemplate("Hello %name%,\r\nthanks.", kTemplateFragment, ""));
    CreateLine(book, NewTemplate("Price list text", kTemplateLetter, "Prices"));
    // The edit hook records the template it was given, whatever it answers. While `answer` is
    // false it returns Cancel. Otherwise it writes a fixed text, so a later check can see the edit
    // land in the table.
    w.hooks.editTemplate = [this](store::TLines& l) {
      edited = l;
      if (!answer) return false;
      l.text = "edited text";
      return true;
    };
    w.hooks.closeWithOk = [this] { ++closed; };
    w.hooks.openCompose = [this](const ComposeRequest& r) { composed.push_back(r); };
    w.engine.metrics.SetUniform(6);
  }
  // Makes `item` the single selection in the engine, as a click on that row would, so GetLineNow
  // and SendTemplate act on it.
  void Select(int32_t item) { w.rows.SelectItem(w.engine, views::kSelectSingle, item); }

  util::ScopedLanguage english{1};
  std::vector<store::TLines> lines;
  views::ColourList types;
  TemplateBook book{lines, types, {}, {}};
  store::ProgramData data;
  testing::ScriptedUi ui;
  TemplateWindowModel w{book, data, ui};
  store::TLines edited;
  // What the edit hook answers: true is Ok, false is Cancel.
  bool answer = true;
  int closed = 0;
  std::vector<ComposeRequest> composed;
};

TEST_F(TemplateWindowTest, CreateEditSendAndDelete) {
  w.Open(TemplateWindowMode::Managing, 800, 400);
  EXPECT_EQ(w.engine.modes[views::kModeTemplates].itemCount, 2);
  EXPECT_EQ(w.GetLineNow(), 0);  // "Hello %name%," sorts before "Prices"
  EXPECT_FALSE(w.CanSend());     // a fragment is not sent
  EXPECT_FALSE(w.SendTemplate());

  // A new letter starts empty; "Ok" stores it as the cursor.
  const int32_t made = w.CreateTemplate(kTemplateLetter);
  // The new letter takes index 2, after the two seeded lines.
  EXPECT_EQ(made, 2);
  EXPECT_EQ(edited.kind, kTemplateLetter);
  EXPECT_EQ(edited.text, "");
  EXPECT_EQ(w.GetLineNow(), 2);
  // With the hook answering Cancel the creation returns -1 and the table keeps its three lines.
  answer = false;
  EXPECT_EQ(w.CreateTemplate(kTemplateFragment), -1);
  EXPECT_EQ(lines.size(), 3u);

  // The letter tab; "Отправить" opens a prepared mail and closes with Ok.
  w.ShowTab(kTemplateLetter);
  ASSERT_EQ(w.engine.modes[views::kModeTemplates].itemCount, 2);
  Select(2);
  ASSERT_EQ(w.GetLineNow(), 1);
  ASSERT_TRUE(w.SendTemplate());
  ASSERT_EQ(composed.size(), 1u);
  EXPECT_EQ(composed[0].mail, -3);
  EXPECT_EQ(composed[0].subject, "Prices");
  EXPECT_EQ(composed[0].body, "Price list text");
  EXPECT_EQ(composed[0].kind, RU("Письмо по шаблону"));
  EXPECT_EQ(closed, 1);

  // Sending closed the window once; the edit hook is now told to answer Ok again.
  answer = true;
  EXPECT_TRUE(w.EditTemplate());
  EXPECT_EQ(lines[1].text, "edited text");

  // Delete asks; Yes frees the slot.
  ui.Answer(util::Answer::Yes);
  w.DeleteTemplates();
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back(), "YN: " + RU("Удалить Шаблон?"));
  // Deletion clears inUse and leaves the record in the vector, so lines[1] still exists; only the
  // list count drops.
  EXPECT_EQ(lines[1].inUse, 0);
  EXPECT_EQ(w.engine.modes[views::kModeTemplates].itemCount, 1);
}

TEST_F(TemplateWindowTest, ChoosingAndFiltering) {
  w.Open(TemplateWindowMode::Choosing, 800, 400);
  w.DoubleClickItem();
  EXPECT_EQ(closed, 1);  // choosing: a double-click closes with Ok
  // An upper-case search finds the letter whose text is "Price list text", so matching ignores
  // case. With false only the cursor moves; with true, in the next call, the results go to the
  // filter tab.
  EXPECT_EQ(w.RunSearch("PRICE", false), 2);
  EXPECT_EQ(w.GetLineNow(), 1);
  w.RunSearch("thanks", true);
  EXPECT_EQ(w.engine.modes[views::kModeTemplates].currentTab, kTemplateFilter);
  EXPECT_EQ(w.engine.modes[views::kModeTemplates].itemCount, 1);
  EXPECT_EQ(w.GetLineNow(), 0);
  EXPECT_EQ(w.search().filterText, "thanks");
}

}  // namespace
}  // namespace vondrel::mail
