/*
 * Builds the main window and connects its controls to the workspace, the log runs and the feature
 * shells. Menus, menu items and tool buttons come from the core::MainControls table and land in
 * controls_ by name, so later wiring finds them through Action(). Commands raised through QtUi are
 * stored in ws_.pendingCommand and run from a one-shot timer through ws_.Timer1Timer. The
 * constructor builds and wires, FormCreate then sets the language, the column tables and the
 * stored state, and ShowForm shows the window. ApplyVisibility compares each action's listener
 * count with the count recorded right after building, and disables actions that gained no handler.
 */
#include "app/shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "app/common/form_placement.h"
#include "app/logs/interval_dialog.h"
#include "app/common/list_surface.h"
#include "app/shell/log_view_shell.h"
#include "app/book/client_shell.h"
#include "app/book/order_shell.h"
#include "app/book/goods_window.h"
#include "app/book/products_window.h"
#include "app/mail/mail_shell.h"
#include "app/mail/mail_send_shell.h"
#include "mail/compose/placeholders.h"
#include "app/mail/receive_dialog.h"
#include "app/money/money_window.h"
#include "app/common/open_link.h"
#include "app/common/qt_text.h"
#include "app/common/qt_ui.h"
#include "app/shell/search_panel.h"
#include "app/logs/site_commands.h"
#include "app/shell/report_wiring.h"
#include "app/common/tool_icons.h"
#include "store/block_store.h"
#include "core/backup.h"
#include "core/main_controls.h"
#include "logs/reports/interval_menu.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

// Serves both as the window's object name and as the key of its stored placement in ApplyFSize and
// FormStateOf.
constexpr const char* kFormName = "Form1";
// Dynamic property holding the listener count an action had right after BuildMenusAndToolBar,
// before any handler was connected.
constexpr const char* kBuiltListeners = "builtListeners";

// Listeners of an entry's signals: its menu or tool bar and the handlers.
int Listeners(QAction* a) {
  // QObject::receivers is protected, so this derived struct re-exposes it, and the member pointer
  // taken through it can then be applied to any QAction.
  struct Peek : QAction {
    using QObject::receivers;
  };
  const auto receivers = &Peek::receivers;
  // Sums both signals a handler may use, so an action wired only through toggled also counts as
  // connected.
  return (a->*receivers)(SIGNAL(triggered(bool))) + (a->*receivers)(SIGNAL(toggled(bool)));
}

}  // namespace

TForm1::TForm1(QtUi& ui, core::ProgramEnvironment env, QWidget* parent)
    : QMainWindow(parent), ws_(ui, std::move(env)), ui_(ui) {
  setObjectName(kFormName);
  setWindowTitle("Vondrel");
  resize(1000, 700);

  client_ = new QWidget(this);
  client_->setObjectName("ClientArea");
  setCentralWidget(client_);

  toolBar_ = new QToolBar(client_);
  toolBar_->setObjectName("ToolBar1");
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);

  list_ = new ListSurface(client_);
  searchPanel_ = new SearchPanel(toolBar_, client_);
  controls_["SearchLabel"] = searchPanel_->label();
  controls_["SearchFilterButton"] = searchPanel_->filterButton();
  scrollBar1_ = new QScrollBar(Qt::Vertical, client_);
  scrollBar1_->setObjectName("ScrollBar1");
  scrollBar2_ = new QScrollBar(Qt::Vertical, client_);
  scrollBar2_->setObjectName("ScrollBar2");

  // Hidden until other parts need them: in-place cell editors, the list of
  // search suggestions. The mail viewers come with the mail view.
  auto hidden = [this](QWidget* w, const char* name) {
    w->setObjectName(name);
    w->hide();
  };
  hidden(new QLineEdit(client_), "CellEdit");
  hidden(new QPlainTextEdit(client_), "CellMemo");
  hidden(new QComboBox(client_), "CellCombo");

  bar_ = new QProgressBar(statusBar());
  bar_->setObjectName("ProgressBar1");
  bar_->setTextVisible(false);
  statusBar()->setObjectName("StatusBar1");

  // Added after the built tool buttons, so the search panel sits at the end of the tool bar;
  // WireSearch needs it to be in place.
  BuildMenusAndToolBar();
  searchPanel_->SetToolBarAction(toolBar_->addWidget(searchPanel_));
  WireSearch();

  // Gives QtUi the window, the status bar and the progress bar that it reports through.
  ui_.Attach(this, statusBar(), bar_);
  timer1_.setObjectName("Timer1");
  timer1_.setSingleShot(true);
  timer1_.setInterval(1);
  connect(&timer1_, &QTimer::timeout, this, [this] { ws_.Timer1Timer(); });
  // Each command overwrites pendingCommand and restarts the 1 ms single-shot timer, so it runs
  // from the event loop after the current handler returns. If commands 5 and then 7 arrive before
  // the timer fires, only 7 runs.
  ui_.SetCommandHandler([this](int n) {
    ws_.pendingCommand = n;
    timer1_.start();
  });

  ws_.hooks.applyMainPlacement = [this] { ApplyMainPlacement(); };
  // Queued, so the close happens after the workspace code that asked for it has returned.
  ws_.hooks.closeMainWindow = [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); };
  ws_.hooks.readLogData = [this] { logRuns_.N56Click(); };
  ws_.hooks.styleForms = [this] {
    SetToolBar();
    UpdateForm();
    StartViews();
  };
  // Column widths and list heights come with the Data file.
  ws_.dataLoadHooks.layoutRead = [this](int mode, const store::TModeLayout& l) { engine_.ReadLayout(mode, l); };
  WireListSurface();
  sites_ = new SiteCommands(*this);
  reports_ = std::make_unique<ReportWiring>(*this);
  WireReportsToLog();
  WireMail();
  mailSend_ = std::make_unique<MailSendShell>(ws_, ui_, engine_, Action("SendMail1"), Action("ToolButton6"));
  mailSend_->fillPlaceholders = [this](const std::string& text, int32_t client, int32_t order) {
    return mail::InsertUD(ws_.mailStore, text, client, order, ws_.clientBook.countryName);
  };
  WireClients();
  WireOrders();
  WireOrderWindow();
  WireDocuments();
  WireCompose();
  WireDelivery();
  WirePrice();
  WireOrderImport();
  WireReceiving();
  WireMassMailing();
  // Installed on the whole application, so key events from every widget pass through eventFilter
  // first; the destructor removes it.
  qApp->installEventFilter(this);
}

TForm1::~TForm1() {
  qApp->removeEventFilter(this);
  // The search keeps a pointer to the reports view registered in WireReportsToLog; it is cleared
  // here, and the command handler that captures this is dropped as well.
  ws_.search.Register(views::kModeTrafficReports, nullptr);
  ui_.SetCommandHandler({});
}

// Links the engine and the row interaction to each other, and lets the list surface do the text
// measuring for the rows.
void TForm1::WireListSurface() {
  engine_.SetRowInteraction(&rows_);
  rows_.ui = &ui_;
  rows_.measure = list_;
  list_->SetEngine(&engine_);
  connect(list_, &ListSurface::scrollBarsChanged, this, &TForm1::SyncScrollBars);
  connect(scrollBar1_, &QScrollBar::valueChanged, this, [this](int v) {
    // Only values that differ from the engine's own position are passed on, so a position the
    // engine already holds is not applied twice.
    if (v != engine_.scrollMain.position) engine_.ScrollBar1Change(v);
  });
  connect(scrollBar2_, &QScrollBar::valueChanged, this, [this](int v) {
    if (v != engine_.scrollDetail.position) engine_.ScrollBar2Change(v);
  });

  views::InteractionHooks& h = rows_.hooks;
  h.showMenu = [this](const views::RowMenu& menu, int x, int y) { ShowRowMenu(menu, x, y); };
  h.showHint = [this](const std::vector<std::string>& lines, int x, int y) { ShowHint(lines, x, y); };
  h.hideHint = [this] { HideHint(); };
  h.copyText = [](const std::string& text) { QGuiApplication::clipboard()->setText(ToQt(text)); };
  h.referers = &ws_.referers;
  h.refererChanged = &ws_.refererChanged;
  h.refererDisplay = [this](const std::string& link) {
    return ws_.dataLoadHooks.refererDisplay ? ws_.dataLoadHooks.refererDisplay(link) : link;
  };
  // Takes the whole part of util::Now() as the day number: for example 1234.6 becomes 1234.
  h.today = [] { return static_cast<int32_t>(std::floor(util::Now())); };
  // Referers and requests come from the logs: only web links are opened.
  h.openUrl = [this](const std::string& link) { OpenLogLink(ui_, link); };

  logView_ = std::make_unique<LogViewShell>(ws_, engine_, rows_, logRuns_, this);
  auto refresh = ws_.hooks.refreshView;
  // Chains onto any earlier refreshView hook instead of replacing it, and the log view refreshes
  // first.
  ws_.hooks.refreshView = [this, refresh] {
    logView_->Refresh();
    if (refresh) refresh();
  };
}

void TForm1::StartViews() {
  // Runs once. It is reached through the styleForms hook, after the Data file has supplied the
  // layouts.
  if (engine_.started) return;
  // Bit 2 of the panel flags shows the site strip, and bit 1 shows the tool bar (see N60 and N63).
  engine_.siteStripShown = ws_.panels() & 2;
  engine_.currentSite = ws_.currentSite;
  engine_.started = true;
  // Without a stored divider the panes were limited by the surface before it
  // was laid out: fit them to the real surface instead.
  for (int mode : {views::kModeLog, views::kModeTrafficReports})
    if (ws_.data.layouts[static_cast<size_t>(mode)].modeValue <= 0) engine_.modes[mode].listRows = views::kPageRows;
  // Columns are stretched to the real width before Resize, and the first data build for the stored
  // view mode comes last.
  engine_.StretchNarrowFillColumns(list_->width());
  engine_.Resize(list_->width(), list_->height());
  engine_.CreateDataSBegin(ws_.currentViewMode);
}

void TForm1::SyncScrollBars() {
  auto sync = [this](QScrollBar* bar, const views::ScrollBarState& st) {
    // Blocks valueChanged while the engine's state is copied in, so the copy does not flow back
    // into the engine as a user scroll.
    QSignalBlocker block(bar);
    bar->setRange(0, st.max);
    bar->setPageStep(st.pageSize);
    bar->setValue(st.position);
    bar->setEnabled(st.enabled);
    // Only the top and height come from the engine, and the top is relative to the list; x and
    // width stay as UpdateForm placed them.
    if (st.height > 0) bar->setGeometry(bar->x(), list_->y() + st.top, bar->width(), st.height);
    // A bar with zero height stays hidden even when the engine marks it visible.
    bar->setVisible(st.visible && st.height > 0);
  };
  sync(scrollBar1_, engine_.scrollMain);
  sync(scrollBar2_, engine_.scrollDetail);
}

void TForm1::ShowRowMenu(const views::RowMenu& menu, int x, int y) {
  // Shown after the press returns: the open menu takes the button's release.
  const QPoint at = list_->mapToGlobal(QPoint(x, y));
  QMetaObject::invokeMethod(
      this,
      [this, menu, at, x, y] {
        // The engine gets the right button's release here, because the menu's exec takes the real
        // release.
        engine_.MouseUp(views::MouseButton::Right, {}, x, y);
        QMenu m(this);
        m.setObjectName("RowMenu");
        // Pairs each action with its index in menu; separators get no action, so for [A,
        // separator, B] this holds (A,0) and (B,2).
        std::vector<std::pair<QAction*, size_t>> entries;
        for (size_t i = 0; i < menu.size(); ++i) {
          const views::MenuEntry& e = menu[i];
          if (e.separator) {
            m.addSeparator();
            continue;
          }
          QAction* a = m.addAction(ToQt(e.caption));
          a->setEnabled(e.enabled);
          // Only entries marked as checked become checkable, so an unchecked entry looks like a
          // plain command.
          a->setCheckable(e.checked);
          a->setChecked(e.checked);
          entries.emplace_back(a, i);
        }
        // Blocks until an entry is chosen; if the menu is dismissed, chosen is null and nothing
        // matches.
        QAction* chosen = m.exec(at);
        for (const auto& [a, i] : entries)
          if (a == chosen) rows_.MenuButtonClick(engine_, menu[i]);
      },
      Qt::QueuedConnection);
}

void TForm1::ShowHint(const std::vector<std::string>& lines, int x, int y) {
  // Lines are HTML-escaped and joined with <br>, and the pre white-space style keeps their
  // spacing.
  QString html;
  for (const std::string& l : lines) {
    if (!html.isEmpty()) html += "<br>";
    html += ToQt(l).toHtmlEscaped();
  }
  html = "<p style='white-space:pre'>" + html + "</p>";
  // Repeated calls with the same lines neither move the tip nor show it again.
  if (html == hintText_) return;
  hintText_ = html;
  QToolTip::showText(list_->mapToGlobal(QPoint(x, y)), html, list_);
}

void TForm1::HideHint() {
  // Does nothing unless a hint was recorded by ShowHint.
  if (hintText_.isEmpty()) return;
  hintText_.clear();
  QToolTip::hideText();
}

void TForm1::BuildMenusAndToolBar() {
  // A child can only find its parent if the parent menu appears earlier in MainControls.
  // operator[] turns an unknown parent into a null pointer, so such an entry goes to the menu bar
  // instead.
  std::unordered_map<std::string, QMenu*> menus;
  for (const core::MainControl& c : core::MainControls()) {
    QMenu* parentMenu = c.parent.empty() ? nullptr : menus[c.parent];
    switch (c.kind) {
      case core::ControlKind::Menu: {
        // Texts stay empty here; ApplyCaptions fills them in afterwards.
        QMenu* m = parentMenu ? parentMenu->addMenu(QString()) : menuBar()->addMenu(QString());
        m->setObjectName(QString::fromStdString(c.name));
        m->menuAction()->setObjectName(QString::fromStdString(c.name + "Action"));
        menus[c.name] = m;
        controls_[c.name] = m;
        break;
      }
      case core::ControlKind::MenuItem: {
        QAction* a = parentMenu ? parentMenu->addAction(QString()) : menuBar()->addAction(QString());
        a->setObjectName(QString::fromStdString(c.name));
        a->setCheckable(c.checkable);
        if (!c.shortcut.empty()) a->setShortcut(QKeySequence(QString::fromStdString(c.shortcut)));
        controls_[c.name] = a;
        break;
      }
      case core::ControlKind::Separator: {
        // A separator without a parent menu gets no action, but its name is still stored, with a
        // null value.
        QAction* a = parentMenu ? parentMenu->addSeparator() : nullptr;
        if (a) a->setObjectName(QString::fromStdString(c.name));
        controls_[c.name] = a;
        break;
      }
      case core::ControlKind::ToolButton: {
        QAction* a = toolBar_->addAction(ToolIcon(c.name), QString());
        a->setObjectName(QString::fromStdString(c.name));
        if (QWidget* w = toolBar_->widgetForAction(a)) w->setObjectName(QString::fromStdString(c.name + "Widget"));
        controls_[c.name] = a;
        break;
      }
      case core::ControlKind::ToolDivider: {
        QAction* a = toolBar_->addSeparator();
        a->setObjectName(QString::fromStdString(c.name));
        controls_[c.name] = a;
        break;
      }
      case core::ControlKind::SearchLabel:
      case core::ControlKind::SearchButton:
        break;  // made with the search panel
    }
  }
  ApplyCaptions();  // the designer's texts until FormCreate switches the language
  // The tool bar's buttons listen to their entries once it is shown: count them before any handler.
  toolBar_->setVisible(true);
  // Records the baseline listener counts before any connect below; ApplyVisibility later treats a
  // count no higher than this as "no handler".
  for (auto& [name, o] : controls_)
    if (auto* a = qobject_cast<QAction*>(o)) a->setProperty(kBuiltListeners, Listeners(a));

  connect(Action("Exit1"), &QAction::triggered, this, &QWidget::close);
  connect(Action("N60"), &QAction::toggled, this, [this](bool on) {
    // Clears bit 1 and then sets it from the toggle: with panels 3, turning the tool bar off
    // stores (3 & ~1) | 0 = 2.
    ws_.setPanels((ws_.panels() & ~1) | (on ? 1 : 0));
    toolBar_->setVisible(on);
    UpdateForm();
  });
  connect(Action("N63"), &QAction::toggled, this, [this](bool on) {
    ws_.setPanels((ws_.panels() & ~2) | (on ? 2 : 0));
  });
  WireLogCommands();
  for (const char* name : {"N49", "ToolButton16"}) connect(Action(name), &QAction::triggered, this, &TForm1::N49Click);
  // The goods window is modal; afterwards the data rows are rebuilt and repainted, since goods may
  // have changed.
  for (const char* name : {"N16", "ToolButton15"})
    connect(Action(name), &QAction::triggered, this, [this] {
      OpenGoodsWindow(this, ws_.goodsBook, ws_.data, ws_.ui());
      engine_.CreateDataS();
      engine_.Repaint();
    });
  connect(Action("N7"), &QAction::triggered, this, [this] { OpenProductsWindow(this, ws_.goodsBook); });
  connect(Action("RES1"), &QAction::triggered, this, [this] {
    std::vector<store::BlockStore*> stores;
    // Collects one store per block kind, in kind order, for the .RES export.
    for (int kind = 0; kind < store::kBlockKinds; ++kind) stores.push_back(ws_.blockStore(kind));
    if (!store::ExportAllRes(stores, ws_.ui()))
      ws_.ui().MessageBoxError(util::chooseText(RU("Не все файлы .RES удалось создать."), "Not every .RES file could be written."));
  });
  connect(Action("N24"), &QAction::triggered, this, [this] { core::N24Click(ws_); });
  connect(Action("N25"), &QAction::triggered, this, [this] {
    // Paths stay in the file system's own encoding; only the caption is program text.
    core::N25Click(ws_, [this](const std::string& caption, const std::string& start) {
      return QFileDialog::getExistingDirectory(this, ToQt(caption), QString::fromStdString(start)).toStdString();
    });
  });
}

void TForm1::WireLogCommands() {
  logRuns_.setCaption = [this](const std::string& caption) { setWindowTitle(ToQt(caption)); };
  logRuns_.readingChanged = [this](bool on) {
    engine_.logReading = on;
    list_->update();
  };
  logRuns_.enableLogActions = [this](bool on) {
    // Turns all six log-reading entries, in the menu and on the tool bar, on or off together.
    for (const char* name : {"LoadLog1", "N23", "N27", "ToolButton2", "ToolButton7", "ToolButton8"})
      if (QAction* a = Action(name)) a->setEnabled(on);
  };
  connect(Action("N27"), &QAction::triggered, this, [this] { logRuns_.N27Click(); });
  connect(Action("ToolButton7"), &QAction::triggered, this, [this] { logRuns_.N27Click(); });
  connect(Action("N56"), &QAction::triggered, this, [this] { logRuns_.N56Click(); });
  connect(Action("N23"), &QAction::triggered, this, [this] { logRuns_.N23Click(); });
  connect(Action("ToolButton8"), &QAction::triggered, this, [this] { logRuns_.N23Click(); });
  logRuns_.showRemoteList = [this](bool down) {
    if (QAction* a = Action("ToolButton2")) {
      // ToolButton2 is checkable only while it is down. It is made checkable before it is checked
      // and unchecked before it becomes plain, because Qt checks only checkable actions.
      if (down) a->setCheckable(true);
      a->setChecked(down);
      if (!down) a->setCheckable(false);
    }
  };
  // The read-interval entry shows the current site's interval.
  if (auto* logMenu = qobject_cast<QMenu*>(controls_["Log1"]))
    connect(logMenu, &QMenu::aboutToShow, this, [this] {
      // The caption is rebuilt each time the Log menu opens, so it follows site changes.
      Action("N64")->setText(ToQt(logs::ReadIntervalCaption(ws_.data.sites, ws_.currentSite)));
    });
  connect(Action("N64"), &QAction::triggered, this, [this] {
    // The log data is read again only when N64Click reports a changed interval.
    if (logs::N64Click(ws_.data.sites, ws_.currentSite,
                       [this](util::BigTime& t) { return EditInterval(this, t, ws_.data.windowPlacements); }))
      logRuns_.N56Click();
  });
}

// The mail view shows in the full edition only; a press on the site strip
// leads back to the log view.
void TForm1::WireMail() {
  mail_ = std::make_unique<MailShell>(ws_, engine_, rows_, list_, this);
  if (QAction* a = Action("ToolButton4")) connect(a, &QAction::triggered, this, [this] { mail_->ShowMailView(); });
  if (QAction* a = Action("MailTextMode")) {
    a->setCheckable(true);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(a, &QAction::toggled, this, [this](bool on) { mail_->SetTextMode(on); });
  }
  // Wraps the earlier sitePressed handler. Outside the log and report modes, a press first
  // switches to the log view; if it hit the site already current, the switch is the whole effect.
  auto sitePressed = engine_.sitePressed;
  engine_.sitePressed = [this, sitePressed](int entry) {
    if (engine_.currentMode != views::kModeLog && engine_.currentMode != views::kModeTrafficReports) {
      engine_.CreateDataSBegin(views::kModeLog);
      if (entry == engine_.currentSiteEntry) return;
    }
    if (sitePressed) sitePressed(entry);
  };
}

void TForm1::N49Click() {
  // Created on first use and parented to the window, then reused for later openings.
  if (!money_) money_ = new TMoneyU(ws_, engine_.modes[views::kModeMoney], this);
  money_->Open();
}

QAction* TForm1::Action(const char* name) const {
  auto it = controls_.find(name);
  // Returns null for unknown names and for controls that are not actions, such as menus.
  return it == controls_.end() ? nullptr : qobject_cast<QAction*>(it->second);
}

void TForm1::ApplyCaptions() {
  for (const core::MainControl& c : core::MainControls()) {
    QObject* o = controls_[c.name];
    // Skips names stored with a null value, such as separators without a parent menu.
    if (!o) continue;
    const QString caption = ToQt(core::CaptionOf(c)), hint = ToQt(core::HintOf(c));
    if (auto* m = qobject_cast<QMenu*>(o)) {
      m->setTitle(caption);
    } else if (auto* a = qobject_cast<QAction*>(o)) {
      if (a->isSeparator()) continue;
      a->setText(caption);
      // The tooltip falls back to the caption when a control has no hint text.
      a->setToolTip(hint.isEmpty() ? caption : hint);
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
      l->setText(caption);
    } else if (auto* b = qobject_cast<QPushButton*>(o)) {
      b->setText(caption);
    }
  }
}

void TForm1::ApplyVisibility() {
  for (const core::MainControl& c : core::MainControls()) {
    QObject* o = controls_[c.name];
    // A menu is hidden through its menu action, and an action directly.
    if (auto* m = qobject_cast<QMenu*>(o)) m->menuAction()->setVisible(core::IsVisible(c));
    else if (auto* a = qobject_cast<QAction*>(o)) a->setVisible(core::IsVisible(c));
    // An entry no handler was connected to is shown disabled: no command does nothing silently.
    if (auto* a = qobject_cast<QAction*>(o); a && !a->isSeparator() && Listeners(a) <= a->property(kBuiltListeners).toInt())
      a->setEnabled(false);
  }
}

void TForm1::ApplyPanels() {
  const int bits = ws_.panels();
  // Blocks toggled, so setting the check marks does not run the handlers that write the panels
  // back and re-lay out the form.
  QSignalBlocker b60(Action("N60")), b63(Action("N63"));
  Action("N60")->setChecked(bits & 1);
  Action("N63")->setChecked(bits & 2);
  toolBar_->setVisible(bits & 1);
}

void TForm1::SetToolBar() {
  const auto& s = ws_.data.settings;
  const bool small = s[store::kSetToolbarSmallIcons].on, text = s[store::kSetToolbarText].on;
  toolBar_->setIconSize(small ? QSize(16, 16) : QSize(32, 32));
  // Without text, icons only; with text, small icons put it beside and large icons put it under.
  toolBar_->setToolButtonStyle(!text   ? Qt::ToolButtonIconOnly
                               : small ? Qt::ToolButtonTextBesideIcon
                                       : Qt::ToolButtonTextUnderIcon);
  toolBar_->setStyleSheet(s[store::kSetToolbarBottomLine].on ? "QToolBar { border-bottom: 1px solid palette(mid); }"
                                                            : "QToolBar { border: none; }");
}

bool TForm1::FormCreate() {
  // Steps 1 and 2: the language, then the English texts of the controls.
  util::interfaceLanguage = 1;
  ApplyCaptions();
  // Column tables before the Data file, whose layouts adjust them.
  engine_.Init(std::max(list_->width(), 1), std::max(list_->height(), 0));
  startMaximized_ = true;  // step 7: maximised unless a placement says otherwise
  // A false result makes main return 1 before the window is shown.
  if (!ws_.FormCreate()) return false;
  logRuns_.LoadCountries();
  ApplyPanels();       // step 12
  ApplyVisibility();   // step 14
  SetToolBar();
  return true;
}

void TForm1::ApplyMainPlacement() {
  // ApplyFSize returns whether the window should start maximised, which ShowForm then uses.
  startMaximized_ = ApplyFSize(*this, ws_.data.windowPlacements, kFormName, startMaximized_);
}

void TForm1::ShowForm() {
  if (startMaximized_)
    showMaximized();
  else
    showNormal();
}

core::FormState TForm1::CurrentFormState() const {
  core::FormState st = FormStateOf(*this, kFormName);
  // Before the window is shown, its own maximised state means nothing, so the pending start flag
  // is reported instead.
  if (!isVisible()) st.maximized = startMaximized_;
  return st;
}

void TForm1::UpdateForm() {
  // A hidden tool bar takes no height, and the core layout is told it is absent.
  const int toolBarHeight = toolBar_->isHidden() ? 0 : toolBar_->sizeHint().height();
  if (!toolBar_->isHidden()) toolBar_->setGeometry(0, 0, client_->width(), toolBarHeight);
  QStatusBar* sb = statusBar();
  const int sbHeight = sb->isHidden() ? 0 : sb->height();
  core::LayoutInput in;
  // The client height passed on includes the status bar; the rectangles returned for the list, the
  // scroll bars and the progress bar are applied as given.
  in.client = {client_->width(), client_->height() + sbHeight};
  in.toolBarVisible = !toolBar_->isHidden();
  in.toolBarBottom = toolBarHeight;
  in.statusBar = {sb->width(), sbHeight};
  in.scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollBar1_);
  layout_ = core::UpdateForm(in);
  auto place = [](QWidget* w, const core::Rect& r) { w->setGeometry(r.left, r.top, r.width, r.height); };
  place(list_, layout_.list);
  place(scrollBar1_, layout_.scrollBar1);
  place(scrollBar2_, layout_.scrollBar2);
  place(bar_, layout_.progressBar);
}

void TForm1::FormResize() {
  // Layout is skipped while ws_.pendingCommand equals core::kNoCommand.
  if (ws_.pendingCommand == core::kNoCommand) return;
  UpdateForm();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // The window sees keys before its controls, whichever has the focus.
  if (event->type() == QEvent::KeyPress) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Only widgets in this window are handled; keys in other top-level windows pass untouched.
    if (w && w->window() == this) {
      FormKeyDown(watched, static_cast<QKeyEvent*>(event));
      // A key the form accepted goes no further; an ignored one goes on to its target.
      if (event->isAccepted()) return true;
    }
  } else if (event->type() == QEvent::KeyRelease) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Key releases from every widget of the window except the list surface are passed to the
    // engine.
    if (w && w->window() == this && watched != list_) {
      auto* k = static_cast<QKeyEvent*>(event);
      engine_.KeyUp(ListSurface::ToViewKey(k->key()), ListSurface::ToViewModifiers(k->modifiers()));
    }
  } else if (watched == client_ && event->type() == QEvent::Resize) {
    FormResize();
  } else if (watched == statusBar() && event->type() == QEvent::Resize) {
    FormResize();
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormKeyDown(QObject* watched, QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    // The shown search panel takes Escape (its cancel button) and hides.
    if (searchPanel_->IsShown())
      searchPanel_->ShowSearchPanel(false);
    else
      close();
    return;
  }
  // Text fields keep their own keys; everything else goes to the list.
  const bool editor = qobject_cast<QLineEdit*>(watched) || qobject_cast<QTextEdit*>(watched) ||
                      qobject_cast<QPlainTextEdit*>(watched) || qobject_cast<QComboBox*>(watched) ||
                      watched == searchPanel_->suggestions();
  // An ignored key travels up the parents through this filter again.
  const bool seen = event == lastKey_ && event->timestamp() == lastKeyTime_;
  lastKey_ = event;
  lastKeyTime_ = event->timestamp();
  // Keys are ignored until StartViews has set started.
  if (editor || seen || !engine_.started) {
    event->ignore();
    return;
  }
  const bool rebuilt =
      engine_.KeyDown(ListSurface::ToViewKey(event->key()), ListSurface::ToViewModifiers(event->modifiers()));
  // Offered once: the list surface does not get it again.
  if (rebuilt || watched == list_)
    event->accept();
  else
    event->ignore();
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Saving runs only once, so a second close event just accepts.
  if (!closed_) {
    closed_ = true;
    timer1_.stop();
    HideHint();
    logView_->Stop();
    logRuns_.Stop();  // a running job hands its catalogues back before the save
    mailSend_->Stop();  // a sending run's results reach the tables before the save
    if (money_) money_->close();  // its placement and column widths first
    // Layouts are written into ws_.data only after the runs and the money window have stopped or
    // closed, and ws_.FormClose comes last with the window's state.
    engine_.WriteLayouts(ws_.data);
    ws_.FormClose(CurrentFormState());
  }
  event->accept();
}

// The traffic reports reach the log: a row's visitors through the log filter
// run, report 8's rows by their time, and the report search.
void TForm1::WireReportsToLog() {
  reports_->reportDrillDown = [this](const logs::ReportDrillDown& d) {
    // Copies the drill-down into the filter key; the subgroup goes into the key's engine field.
    logs::ReportRowKey key;
    key.report = d.report;
    key.reportType = d.reportType;
    key.period = d.period;
    key.periodDate = d.periodDate;
    key.label = d.label;
    key.engine = d.subGroup;
    logView_->FilterReportRow(key);
  };
  // Reports ask this before starting a drill-down, so that only one filter run is active at a
  // time.
  reports_->filterRunning = [this] { return logView_->filterThread().busy(); };
  reports_->logJumpToTime = [this](double time) {
    // Switches to tab 0 of the log view and tells the tab listener, as a click on the tab would.
    engine_.modes[views::kModeLog].currentTab = 0;
    engine_.currentMode = views::kModeLog;
    if (engine_.tabChanged) engine_.tabChanged(views::kModeLog, 0);
    engine_.UpdateSMN();
    // The selection is reset before an empty-text search by time places the log view at that
    // moment.
    rows_.state.lastSelectedItem = -1;
    core::SearchView view{engine_, rows_.state, &rows_.selection, {}, {}};
    ws_.search.SearchData(view, views::kModeLog, "", false, time);
    engine_.CreateDataS();
    engine_.Repaint();
  };
  ws_.search.Register(views::kModeTrafficReports, &reports_->view());
}

}  // namespace vondrel::app
