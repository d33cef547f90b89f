#include "app/shell/search_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "app/common/qt_test_application.h"
#include "app/common/qt_ui.h"
#include "util/cp1251.h"

namespace vondrel::app {
namespace {

// The client list as a vector of names: what the engine counts and the search walks.
class NameList : public views::SearchTarget, public views::ViewProducer {
 public:
  std::vector<std::string> names = {"alpha", "beta", "bear", "gamma"};
  std::vector<std::string> filterTexts;  // the texts of the filters asked for

  int FindNext(const views::SearchQuery& q, int, int start) override {
    for (int i = start; i < static_cast<int>(names.size()); ++i)
      if (!q.text.empty() && names[i].find(q.text) != std::string::npos) return i + 1;
    return -1;
  }
  int Filter(const views::SearchQuery& q, int) override {
    filterTexts.push_back(q.text);
    return 0;
  }
  int ItemCount(int, int) override { return static_cast<int>(names.size()); }
  void Produce(int, views::TViewMode&, views::ViewPage&) override {}
};

class SearchPanelTest : public MainWindowTest {
 protected:
  // The window started, activated, showing the client list.
  void Start(TForm1& form) {
    ASSERT_TRUE(form.FormCreate());
    form.ShowForm();
    WaitFor([&] { return form.engine().started; }, 5000);
    ASSERT_TRUE(form.engine().started);
    form.engine().SetProducer(views::kModeClients, &names);
    form.workspace().search.Register(views::kModeClients, &names);
    form.engine().CreateDataSBegin(views::kModeClients);
    // Without a site, start-up opens the site dialog; these tests need none.
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  NameList names;
};

TEST_F(SearchPanelTest, CtrlFShowsTheFieldEnterFindsEscapeHides) {
  TForm1 form(ui, env);
  Start(form);
  SearchPanel& panel = form.searchPanel();
  EXPECT_FALSE(panel.IsShown());
  EXPECT_EQ(panel.label()->text().toStdString(), "Search:");
  EXPECT_EQ(panel.filterButton()->text().toStdString(), "filter");
  form.workspace().data.searchHistory = {"bear", "beta", "alpha"};

  QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(panel.IsShown());
  EXPECT_TRUE(panel.field()->hasFocus());
  EXPECT_TRUE(form.rowInteraction().state.searchPanelActive);

  // Typing suggests the earlier searches under the field.
  QTest::keyClicks(panel.field(), "Be");
  QListWidget* list = panel.suggestions();
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text().toStdString(), "bear");
  EXPECT_EQ(list->width(), panel.field()->width());
  EXPECT_EQ(list->mapToGlobal(QPoint(0, 0)), panel.field()->mapToGlobal(QPoint(0, panel.field()->height())));

  // Enter finds the first match and hides the suggestions; again the next one.
  QTest::keyClick(panel.field(), Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(form.engine().Current().currentItem, 2);
  QTest::keyClick(panel.field(), Qt::Key_Return);
  EXPECT_EQ(form.engine().Current().currentItem, 3);
  EXPECT_EQ(form.workspace().data.searchHistory.back(), "be");
  QTest::keyClick(panel.field(), Qt::Key_Return);
  EXPECT_EQ(form.statusBar()->currentMessage().toStdString(), "No match found");
  EXPECT_EQ(form.engine().Current().currentItem, 3);

  // The filter button and Ctrl+P ask the list for a filter.
  panel.filterButton()->click();
  QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(names.filterTexts, (std::vector<std::string>{"be", ""}));

  // The filter button rests in the traffic reports.
  form.engine().CreateDataSBegin(views::kModeTrafficReports);
  EXPECT_FALSE(panel.filterButton()->isEnabled());
  form.engine().CreateDataSBegin(views::kModeClients);
  EXPECT_TRUE(panel.filterButton()->isEnabled());

  QTest::keyClick(panel.field(), Qt::Key_Escape);
  EXPECT_FALSE(panel.IsShown());
  EXPECT_TRUE(form.isVisible());
  form.close();
}

TEST_F(SearchPanelTest, SuggestionListKeysFillTheField) {
  TForm1 form(ui, env);
  Start(form);
  SearchPanel& panel = form.searchPanel();
  form.workspace().data.searchHistory = {"gamma", "gamut"};
  panel.ShowSearchPanel(true);
  QTest::keyClicks(panel.field(), "ga");
  QTest::keyClick(panel.field(), Qt::Key_Down);
  QListWidget* list = panel.suggestions();
  ASSERT_TRUE(list->hasFocus());
  EXPECT_EQ(list->currentRow(), 0);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(panel.field()->text().toStdString(), "gamut");
  EXPECT_TRUE(panel.field()->hasFocus());
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(form.engine().Current().currentItem, 0);  // choosing is not searching

  // Shown again while the tool bar is off: the tool bar comes back.
  form.findChild<QAction*>("N60")->setChecked(false);
  QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(form.findChild<QAction*>("N60")->isChecked());
  EXPECT_TRUE(panel.field()->isVisible());
  EXPECT_TRUE(panel.field()->text().isEmpty());

  // A press on the list hides the panel.
  auto* surface = form.findChild<QWidget*>("ListSurface");
  QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(50, surface->height() - 10));
  EXPECT_FALSE(panel.IsShown());
  form.close();
}

}  // namespace
}  // namespace vondrel::app
