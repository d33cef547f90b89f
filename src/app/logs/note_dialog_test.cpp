#include "app/logs/note_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vondrel::app {
namespace {

TEST(NoteDialog, OkOnlyWithATextAndTheChosenAddressParts) {
  store::TNote visitor;
  visitor.ip = {212, 107, 1, 2};
  visitor.cookie = "ck";
  TNoteAdd d(visitor);
  ASSERT_EQ(d.choices().size(), 3u);
  EXPECT_EQ(d.choiceButton(2)->text().toStdString(), "212.107.---.---");
  EXPECT_TRUE(d.choiceButton(0)->isChecked());
  EXPECT_EQ(d.cookieEdit()->text().toStdString(), "ck");
  EXPECT_FALSE(d.okButton()->isEnabled());
  d.textEdit()->setText("regular");
  EXPECT_TRUE(d.okButton()->isEnabled());
  d.choiceButton(2)->setChecked(true);
  std::vector<store::TNote> notes;
  EXPECT_EQ(d.Apply(notes, -1, 42), 0);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].parts, 2);
  EXPECT_EQ(notes[0].text, "regular");
  EXPECT_EQ(notes[0].day, 42);

  store::TNote hostOnly;
  hostOnly.host = "proxy.example.net";
  TNoteAdd h(hostOnly);
  ASSERT_EQ(h.choices().size(), 1u);
  EXPECT_EQ(h.choiceButton(0)->text().toStdString(), "proxy.example.net");
}

}  // namespace
}  // namespace vondrel::app
