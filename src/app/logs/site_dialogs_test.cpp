/*
 * Tests the site dialog and the site list dialog against three sites built by Sites(). Each test
 * starts from fresh fixture data, with ScopedLanguage 1 giving the English captions that the
 * expected "Account" title relies on. Widgets are found by object name and driven directly, by key
 * events or by mouse events sent to the list's viewport. EditSite runs a modal loop, so a
 * zero-delay timer is queued first; it fires inside that loop and drives the active modal widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "app/logs/site_dialog.h"
#include "app/logs/site_list_dialog.h"
#include "logs/sites/site_ops.h"
#include "util/scoped_globals_test.h"

namespace vondrel::app {
namespace {

// One hosting profile marked in use, then three sites added in order, so alpha.com, beta.org and
// gamma.net sit at indices 0, 1 and 2.
store::ProgramData Sites() {
  store::ProgramData d;
  d.hostingProfiles.resize(1);
  d.hostingProfiles[0].inUse = 1;
  d.hostingProfiles[0].name = "host";
  for (const char* name : {"alpha.com", "beta.org", "gamma.net"}) logs::AddSite(d, name);
  return d;
}

// The QApplication comes from the test program's global environment.
class SiteDialogsTest : public ::testing::Test {
 protected:
  util::ScopedLanguage lang_{1};
  store::ProgramData data = Sites();
};

TEST_F(SiteDialogsTest, NameCheckEnablesOkAndEnterStoresTheSite) {
  TAddAccount dialog(data, 0);
  dialog.show();
  auto* name = dialog.findChild<QLineEdit*>("Name");
  auto* ok = dialog.findChild<QPushButton*>("Ok");
  auto* message = dialog.findChild<QLabel*>("NameMessage");
  EXPECT_EQ(dialog.windowTitle(), "Account");
  EXPECT_EQ(name->text(), "alpha.com");
  EXPECT_TRUE(ok->isEnabled());
  // "beta.org" is site 1's name, so renaming site 0 to it is a duplicate: Ok is disabled and the
  // message shows.
  name->setText("beta.org");
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_EQ(message->text(), "Already exists!");
  // An empty name also disables Ok, but it clears the message rather than showing one.
  name->setText("");
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_EQ(message->text(), "");
  name->setText("alpha.org");
  EXPECT_TRUE(ok->isEnabled());

  auto* files = dialog.findChild<QLineEdit*>("OwnFiles");
  // The own-files field follows its checkbox and starts disabled because site 0 has it off.
  EXPECT_FALSE(files->isEnabled());
  dialog.findChild<QCheckBox*>("OwnFilesOn")->setChecked(true);
  EXPECT_TRUE(files->isEnabled());

  // Return in the name field accepts the dialog; the form is then stored back into slot 0.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(name, &enter);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(logs::StoreSiteForm(data, 0, dialog.form()), 0);
  EXPECT_EQ(data.sites[0].name, "alpha.org");
  EXPECT_EQ(data.sites[0].ownFilesOn, 1);
}

TEST_F(SiteDialogsTest, NewSiteDialogAppendsAndCancelChangesNothing) {
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TAddAccount*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->findChild<QLineEdit*>("Name")->setText("delta.com");
    d->findChild<QPushButton*>("Ok")->click();
  });
  // Site -1 is a new site: it is appended as index 3, added to the end of siteOrder and given
  // hosting profile 0, the only one.
  EXPECT_EQ(EditSite(nullptr, data, -1), 3);
  EXPECT_EQ(data.siteOrder, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(data.sites[3].hostingIndex, 0);

  const store::ProgramData before = data;
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>("Cancel")->click(); });
  EXPECT_EQ(EditSite(nullptr, data, 1), -1);
  // EditSite records the dialog placement even on Cancel, so placements are copied back before
  // checking that nothing else changed.
  data.windowPlacements = before.windowPlacements;
  EXPECT_EQ(data, before);
}

TEST_F(SiteDialogsTest, SiteListReordersByDragAndTakesTheSelection) {
  TAccountU dialog(data, 1);
  dialog.show();
  auto* list = dialog.findChild<QListWidget*>("SiteList");
  EXPECT_EQ(list->currentRow(), 1);
  auto at = [list](int row) { return QPointF(list->visualItemRect(list->item(row)).center()); };
  QWidget* viewport = list->viewport();
  // Press on row 0 and release on row 2 is the whole drag; the filter needs no move events in
  // between.
  QMouseEvent press(QEvent::MouseButtonPress, at(0), viewport->mapToGlobal(at(0)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at(2), viewport->mapToGlobal(at(2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
  // Moving the first entry to the last row turns {0, 1, 2} into {1, 2, 0}, and the refill selects
  // row 2, which now holds site 0.
  EXPECT_EQ(dialog.order(), (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(list->item(2)->text(), "alpha.com");
  EXPECT_EQ(dialog.selectedSite(), 0);  // the dragged site stays selected
}

}  // namespace
}  // namespace vondrel::app
