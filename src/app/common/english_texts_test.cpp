// Every window of the log edition, opened in the English interface, shows no
// Russian text: captions, labels, buttons, menus and their actions, tool tips
// and tab texts, and the cells of the lists the windows paint.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include "app/common/qt_text.h"
#include "app/common/value_dialogs.h"
#include "app/logs/interval_dialog.h"
#include "app/logs/log_files_window.h"
#include "app/logs/note_dialog.h"
#include "app/logs/site_dialog.h"
#include "app/logs/site_list_dialog.h"
#include "app/money/money_dialog.h"
#include "app/money/money_window.h"
#include "app/settings/settings_dialog.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "logs/reports/interval_dialog_model.h"
#include "logs/reports/report_names.h"
#include "logs/sites/hosting_ops.h"
#include "logs/sites/log_files_window_model.h"
#include "logs/sites/site_ops.h"
#include "money/money_dialog_model.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"
#include "views/colour_list.h"

namespace vondrel::app {
namespace {

// True when any character lies in the Unicode Cyrillic block U+0400 to U+04FF; an empty or purely
// Latin string gives false.
bool HasCyrillic(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
  return false;
}

// The texts a user can see in `top` and its children, each with where it is.
// Hidden actions and widgets (the features this edition leaves out) are
// skipped; every page of a tab widget is looked at.
void CollectTexts(QWidget* top, std::vector<std::pair<QString, QString>>& texts) {
  // Records a text with the object's name and the kind of text as its place; empty texts are
  // dropped, so blank labels do not count toward the minimum the test expects per window.
  auto add = [&](const QObject* o, const char* what, const QString& text) {
    if (!text.isEmpty()) texts.push_back({o->objectName() + " " + what, text});
  };
  // The top widget counts as shown in its own right; any other widget must be visible relative to
  // top, so one hidden by itself or by an ancestor below top is left out.
  auto shown = [top](QWidget* w) { return w == top || w->isVisibleTo(top); };
  add(top, "title", top->windowTitle());
  // Tab captions and their tips are held by the tab widget rather than by child labels or buttons,
  // so they are read here for each visible tab of each visible tab widget.
  for (QTabWidget* tabs : top->findChildren<QTabWidget*>()) {
    if (!shown(tabs)) continue;
    for (int i = 0; i < tabs->count(); ++i) {
      if (!tabs->isTabVisible(i)) continue;
      add(tabs, "tab", tabs->tabText(i));
      add(tabs, "tab tip", tabs->tabToolTip(i));
    }
  }
  for (QWidget* w : top->findChildren<QWidget*>()) {
    // A page of a tab widget is hidden while another page shows.
    bool inHiddenPage = false, hidden = false;
    for (QWidget* p = w; p && p != top; p = p->parentWidget()) {
      // A page added to a QTabWidget sits under the widget's internal stack, so the tab widget
      // that holds page p is looked for two parents up.
      auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
      // Once the page holding w is found, only whether its tab is visible decides; the walk stops
      // there, because a page that is not current is hidden even though a user can switch to it.
      if (tabs && tabs->indexOf(p) >= 0) {
        inHiddenPage = !tabs->isTabVisible(tabs->indexOf(p));
        break;
      }
      // A menu is hidden until it pops up, so a hidden QMenu does not hide what is inside it; the
      // menu itself counts only if its menu action is visible, as checked below.
      if (p->isHidden() && !qobject_cast<QMenu*>(p)) hidden = true;
    }
    if (inHiddenPage || hidden) continue;
    add(w, "tip", w->toolTip());
    if (auto* l = qobject_cast<QLabel*>(w)) add(w, "label", l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) add(w, "button", b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) add(w, "group", g->title());
    if (auto* e = qobject_cast<QLineEdit*>(w)) add(w, "placeholder", e->placeholderText());
    if (auto* m = qobject_cast<QMenu*>(w); m && m->menuAction()->isVisible()) add(w, "menu", m->title());
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) add(w, "item", c->itemText(i));
  }
  for (QAction* a : top->findChildren<QAction*>()) {
    if (!a->isVisible()) continue;
    bool inHiddenMenu = false;
    // An action inside a menu whose menu action is hidden is skipped, even when the action itself
    // is visible.
    for (QObject* p = a->parent(); p && p != top; p = p->parent())
      if (auto* m = qobject_cast<QMenu*>(p); m && !m->menuAction()->isVisible()) inHiddenMenu = true;
    if (inHiddenMenu) continue;
    add(a, "action", a->text());
    // An action's tool tip often equals its text, so the tip is added only when it differs, which
    // keeps the same text from being listed twice.
    if (a->toolTip() != a->text()) add(a, "action tip", a->toolTip());
  }
}

// The cells of a painted list page.
void CollectCells(const views::ViewEngine& e, const char* where, std::vector<std::pair<QString, QString>>& texts) {
  // Only the first page.used rows of the page hold painted content; rows beyond that and empty
  // cells are skipped.
  for (int i = 0; i < e.page.used; ++i)
    for (const views::TStringX& cell : e.page.rows[static_cast<size_t>(i)].cells)
      if (!cell.text.empty()) texts.push_back({where, ToQt(cell.text)});
}

// A main-window fixture that supplies ui, env and a temporary dir, run here in the English
// interface.
class EnglishTextsTest : public MainWindowTest {
 protected:
  // Language 1 is English, as the table test below also shows; it is set for the whole life of the
  // fixture.
  util::ScopedLanguage english_{1};
  // Texts of painted lists, gathered while a window opens.
  std::vector<std::pair<QString, QString>> extra_;
};

struct Window {
  const char* name;
  // Makes and shows the window; returns it (owned by the caller unless `owned` is false).
  std::function<QWidget*(TForm1& form)> open;
  // False for windows owned elsewhere: the main form itself, and the money window, which is found
  // as a child of the form. The loop does not delete these.
  bool owned = true;
};

TEST_F(EnglishTextsTest, NoWindowOfTheLogEditionShowsRussianInEnglish) {
  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  core::Workspace& ws = form.workspace();
  // A site with one log file and one month base, so the log-file lists and the main view have rows
  // whose texts can be checked.
  const int site = logs::AddSite(ws.data, "site.example");
  ws.data.siteOrder = {site};
  logs::AddLogFiles(ws.data.sites[static_cast<size_t>(site)], {dir.path() + "access.log"});
  ws.data.sites[static_cast<size_t>(site)].logBases.resize(1);
  ws.data.sites[static_cast<size_t>(site)].logBases[0].path = "2015-October.dat";
  ws.data.sites[static_cast<size_t>(site)].logBases[0].date = util::EncodeDate(2015, 10, 1);
  // One expense operation, so the money list paints at least one row.
  store::TMoneys op;
  op.inUse = 1;
  op.date = util::EncodeDate(2015, 10, 5);
  op.name = "hosting";
  op.amount = -30;
  op.type = money::kExpense;
  ws.moneys.push_back(op);
  form.ShowForm();
  QApplication::processEvents();

  std::vector<store::TLogFile2> remote;
  LogFilesSeams seams;
  // The log-file windows read their remote list through this pointer; only the remote-list entry
  // fills it, and only while that window is being made.
  seams.remoteList = &remote;
  views::ColourList categories;
  std::vector<store::TMoneys> table;
  money::AddMoneyModel moneyModel(op, table, categories);
  store::TNote visitor;
  visitor.ip = {212, 107, 1, 2};

  const Window windows[] = {
      {"main window",
       [&](TForm1& f) {
         // The log view and every report tab of the strip.
         views::ViewEngine& e = f.engine();
         CollectCells(e, "log view", extra_);
         // Negative when the tab-strip row is not on the page; no tab is clicked then.
         const int stripTop = e.GetStringPosition(views::kRowTabStrip);
         // Clicks each tab after the first, 10 pixels inside its left edge and 5 below the strip's
         // top. With tabWidth 100, tab 2 is clicked at x 210.
         for (int tab = 1; stripTop >= 0 && tab < e.logStrip.Visible(); ++tab) {
           e.MouseDown(views::MouseButton::Left, {}, tab * e.logStrip.tabWidth + 10, stripTop + 5);
           e.MouseUp(views::MouseButton::Left, {}, tab * e.logStrip.tabWidth + 10, stripTop + 5);
           QApplication::processEvents();
           CollectCells(e, "report tab", extra_);
         }
         // Clicks the first tab again, so the main window is left on its log view.
         if (stripTop >= 0) {
           e.MouseDown(views::MouseButton::Left, {}, 10, stripTop + 5);
           e.MouseUp(views::MouseButton::Left, {}, 10, stripTop + 5);
         }
         return static_cast<QWidget*>(&f);
       },
       false},
      {"log-file window (log files)",
       [&](TForm1& f) {
         auto* w = new TLogU(f.workspace(), site, seams);
         w->ShowList(logs::kLogsList);
         CollectCells(w->engine(), "log files list", extra_);
         return static_cast<QWidget*>(w);
       }},
      {"log-file window (month files)",
       [&](TForm1& f) {
         auto* w = new TLogU(f.workspace(), site, seams);
         w->ShowList(logs::kBasesList);
         CollectCells(w->engine(), "month files list", extra_);
         return static_cast<QWidget*>(w);
       }},
      {"log-file window (remote list)",
       [&](TForm1& f) {
         // One active remote file exists only while this window is built and its cells are
         // gathered; clearing it afterwards leaves the later windows with an empty remote list.
         remote.resize(1);
         remote[0].path = "access.log.gz";
         remote[0].active = 1;
         auto* w = new TLogU(f.workspace(), site, seams);
         CollectCells(w->engine(), "remote list", extra_);
         remote.clear();
         return static_cast<QWidget*>(w);
       }},
      {"site list", [&](TForm1& f) { return static_cast<QWidget*>(new TAccountU(f.workspace().data, site)); }},
      {"new site dialog", [&](TForm1& f) { return static_cast<QWidget*>(new TAddAccount(f.workspace().data, -1)); }},
      {"site dialog", [&](TForm1& f) { return static_cast<QWidget*>(new TAddAccount(f.workspace().data, site)); }},
      {"interval dialog",
       [&](TForm1&) {
         return static_cast<QWidget*>(new TGetTimeU(util::BigTime{}, util::EncodeDate(2015, 10, 20)));
       }},
      {"note dialog", [&](TForm1&) { return static_cast<QWidget*>(new TNoteAdd(visitor)); }},
      {"settings dialog", [&](TForm1& f) { return static_cast<QWidget*>(new TSettings(f.workspace())); }},
      {"money window",
       [&](TForm1& f) {
         // Triggering this tool action opens the money window as a child of the form, and the
         // window is then found by its object name; w stays null if it is not found, which the
         // loop's check reports.
         f.findChild<QAction*>("ToolButton16")->trigger();
         auto* w = f.findChild<TMoneyU*>("MoneyU");
         if (w) CollectCells(w->model().engine, "money list", extra_);
         return static_cast<QWidget*>(w);
       },
       false},
      {"money dialog", [&](TForm1& f) {
         return static_cast<QWidget*>(new TAddMoney(moneyModel, f.workspace().ui(), nullptr));
       }},
      {"category name dialog", [&](TForm1&) {
         const views::ColourListTexts t = views::MoneyCategoryTexts();
         // A name dialog for a new money category, with the category texts, an empty name, the
         // colour 0x0000FF (red in the surface's BGR packing) and one existing name.
         return static_cast<QWidget*>(new TAddValueS(views::ValueNameModel(t.createTitle, t.label, "", 0x0000FF, {"rent"})));
       }},
  };

  for (const Window& window : windows) {
    extra_.clear();
    QWidget* w = window.open(form);
    ASSERT_NE(w, nullptr) << window.name;
    // Deletes the window at the end of this pass only when the test owns it.
    std::unique_ptr<QWidget> owned(window.owned ? w : nullptr);
    w->show();
    QApplication::processEvents();
    // Starts with the cells gathered while the window opened, then adds the texts of its widgets.
    std::vector<std::pair<QString, QString>> texts = extra_;
    CollectTexts(w, texts);
    // More than one text is required, so a window that yields only its title, or nothing, fails
    // instead of passing with nothing checked.
    EXPECT_GT(texts.size(), 1u) << window.name;
    for (const auto& [where, text] : texts)
      EXPECT_FALSE(HasCyrillic(text)) << window.name << ", " << where.toStdString() << ": " << text.toStdString();
    if (window.owned) w->hide();
  }
  form.close();
}

// The text tables of these windows hold both forms of every entry: English
// in the English interface, Russian in the Russian one.
TEST(EnglishTextTables, EveryEntryHasBothForms) {
  std::vector<std::pair<std::string, std::function<std::string()>>> entries;
  // Every id from 0 through the last enumerator is checked, so these enumerations must run without
  // gaps from 0 for each entry to be covered.
  for (int id = 0; id <= static_cast<int>(logs::LogFilesText::kProcessLogs); ++id)
    entries.push_back({"log files " + std::to_string(id),
                       [id] { return logs::LogFilesWindowText(static_cast<logs::LogFilesText>(id)); }});
  for (int id = 0; id <= static_cast<int>(logs::IntervalText::kCancel); ++id)
    entries.push_back({"interval " + std::to_string(id),
                       [id] { return logs::IntervalDialogText(static_cast<logs::IntervalText>(id)); }});
  // Reports are numbered from 1 through kReportCount.
  for (int report = 1; report <= logs::kReportCount; ++report)
    entries.push_back({"report " + std::to_string(report), [report] { return logs::ReportName(report); }});
  for (const auto& [name, text] : entries) {
    std::string english, russian;
    {
      // Each form is fetched under its own scoped language, which sets the language back when the
      // block ends, so one fetch never sees the other's language.
      util::ScopedLanguage lang(1);
      english = text();
    }
    {
      util::ScopedLanguage lang(0);
      russian = text();
    }
    EXPECT_FALSE(english.empty()) << name;
    EXPECT_FALSE(HasCyrillic(ToQt(english))) << name << ": " << ToQt(english).toStdString();
    // A Russian form without Cyrillic means the entry has no Russian text and shows the English
    // one in both interfaces.
    EXPECT_TRUE(HasCyrillic(ToQt(russian))) << name << ": " << ToQt(russian).toStdString();
  }
}

}  // namespace
}  // namespace vondrel::app
