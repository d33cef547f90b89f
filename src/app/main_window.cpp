/*
 * The main window builds its widgets and hands its life cycle to core::Workspace. The constructor
 * creates the toolbar with its search panel, the list surface, two scroll bars, hidden viewers and
 * editors, and the progress bar. BuildMenusAndToolBar then turns core::MainControls into menus and
 * toolbar actions stored by name in controls_, which Action, ApplyCaptions and ApplyVisibility
 * look up. Commands from the Ui wait in pendingCommand and run through a one-shot timer in
 * ws_.Timer1Timer. FormCreate must run before ShowForm, and closing saves once through
 * ws_.FormClose.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "app/form_placement.h"
#include "app/qt_text.h"
#include "app/qt_ui.h"
#include "app/tool_icons.h"
#include "core/main_controls.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

// Serves both as the object name and as the key of the window's stored placement.
constexpr const char* kFormName = "Form1";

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

  searchPanel_ = new QWidget(toolBar_);
  searchPanel_->setObjectName("SearchPanel");
  auto* row = new QHBoxLayout(searchPanel_);
  row->setContentsMargins(12, 0, 4, 0);
  auto* label = new QLabel(searchPanel_);
  label->setObjectName("SearchLabel");
  searchEdit_ = new QLineEdit(searchPanel_);
  searchEdit_->setObjectName("SearchEdit");
  searchEdit_->setMinimumWidth(180);
  auto* filter = new QPushButton(searchPanel_);
  filter->setObjectName("SearchFilterButton");
  row->addWidget(label);
  row->addWidget(searchEdit_);
  row->addWidget(filter);
  // Stored by name so ApplyCaptions can reach the search panel's label and button.
  controls_["SearchLabel"] = label;
  controls_["SearchFilterButton"] = filter;

  // The view engine paints here; until then it is a plain white surface.
  list_ = new QWidget(client_);
  list_->setObjectName("ListSurface");
  list_->setAutoFillBackground(true);
  QPalette pal = list_->palette();
  pal.setColor(QPalette::Window, Qt::white);
  list_->setPalette(pal);
  scrollBar1_ = new QScrollBar(Qt::Vertical, client_);
  scrollBar1_->setObjectName("ScrollBar1");
  scrollBar2_ = new QScrollBar(Qt::Vertical, client_);
  scrollBar2_->setObjectName("ScrollBar2");

  // Hidden until other parts need them: mail viewers, in-place cell editors,
  // the list of search suggestions.
  auto hidden = [this](QWidget* w, const char* name) {
    w->setObjectName(name);
    w->hide();
  };
  auto* html = new QTextBrowser(client_);
  html->setOpenLinks(false);  // no remote loading; links go through the shell
  hidden(new QTextEdit(client_), "RichEdit1");
  hidden(html, "HtmlViewer1");
  hidden(new QLineEdit(client_), "CellEdit");
  hidden(new QPlainTextEdit(client_), "CellMemo");
  hidden(new QComboBox(client_), "CellCombo");
  hidden(new QListWidget(client_), "SearchList");

  bar_ = new QProgressBar(statusBar());
  bar_->setObjectName("ProgressBar1");
  bar_->setTextVisible(false);
  statusBar()->setObjectName("StatusBar1");

  BuildMenusAndToolBar();
  toolBar_->addWidget(searchPanel_);

  ui_.Attach(this, statusBar(), bar_);
  timer1_.setObjectName("Timer1");
  timer1_.setSingleShot(true);
  // The command runs once the current event returns; a second command before it fires overwrites
  // pendingCommand and restarts the timer, so only the last runs.
  timer1_.setInterval(1);
  connect(&timer1_, &QTimer::timeout, this, [this] { ws_.Timer1Timer(); });
  ui_.SetCommandHandler([this](int n) {
    ws_.pendingCommand = n;
    timer1_.start();
  });

  ws_.hooks.applyMainPlacement = [this] { ApplyMainPlacement(); };
  // Queued, so the workspace code that asks for closing finishes before closeEvent runs.
  ws_.hooks.closeMainWindow = [this] { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); };
  ws_.hooks.styleForms = [this] {
    SetToolBar();
    UpdateForm();
  };
  // An application-wide filter lets this window see key presses before the focused control; the
  // destructor removes it.
  qApp->installEventFilter(this);
}

TForm1::~TForm1() {
  qApp->removeEventFilter(this);
  // No command can start the timer of a destroyed window.
  ui_.SetCommandHandler({});
}

void TForm1::BuildMenusAndToolBar() {
  std::unordered_map<std::string, QMenu*> menus;
  for (const core::MainControl& c : core::MainControls()) {
    // A parent not seen earlier yields null here and the entry goes on the menu bar, so parents
    // must precede children in MainControls.
    QMenu* parentMenu = c.parent.empty() ? nullptr : menus[c.parent];
    switch (c.kind) {
      case core::ControlKind::Menu: {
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
        controls_[c.name] = a;
        break;
      }
      case core::ControlKind::Separator: {
        // A separator without a parent menu is stored as null.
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

  connect(Action("Exit1"), &QAction::triggered, this, &QWidget::close);
  connect(Action("N60"), &QAction::toggled, this, [this](bool on) {
    // Bit 0 is the toolbar, bit 1 N63; unchecking N60 with panels 3 leaves 2.
    ws_.setPanels((ws_.panels() & ~1) | (on ? 1 : 0));
    toolBar_->setVisible(on);
    UpdateForm();
  });
  connect(Action("N63"), &QAction::toggled, this, [this](bool on) {
    ws_.setPanels((ws_.panels() & ~2) | (on ? 2 : 0));
  });
}

// Null for unknown names and for entries that are menus or other non-action objects.
QAction* TForm1::Action(const char* name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : qobject_cast<QAction*>(it->second);
}

void TForm1::ApplyCaptions() {
  for (const core::MainControl& c : core::MainControls()) {
    QObject* o = controls_[c.name];
    // Separators without a menu and names never created are null and skipped.
    if (!o) continue;
    const QString caption = ToQt(core::CaptionOf(c)), hint = ToQt(core::HintOf(c));
    if (auto* m = qobject_cast<QMenu*>(o)) {
      m->setTitle(caption);
    } else if (auto* a = qobject_cast<QAction*>(o)) {
      if (a->isSeparator()) continue;
      a->setText(caption);
      // Controls without a hint show their caption as the tooltip.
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
    // A menu is hidden through its menu action.
    if (auto* m = qobject_cast<QMenu*>(o)) m->menuAction()->setVisible(c.visible);
    else if (auto* a = qobject_cast<QAction*>(o)) a->setVisible(c.visible);
  }
}

void TForm1::ApplyPanels() {
  const int bits = ws_.panels();
  // Blocked so setting the checks does not run the toggled handlers, which would write the panels
  // back.
  QSignalBlocker b60(Action("N60")), b63(Action("N63"));
  Action("N60")->setChecked(bits & 1);
  Action("N63")->setChecked(bits & 2);
  toolBar_->setVisible(bits & 1);
}

void TForm1::SetToolBar() {
  const auto& s = ws_.data.settings;
  const bool small = s[store::kSetToolbarSmallIcons].on, text = s[store::kSetToolbarText].on;
  toolBar_->setIconSize(small ? QSize(16, 16) : QSize(32, 32));
  // No text gives icons only; text with small icons puts it beside them, with large icons under
  // them.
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
  startMaximized_ = true;  // step 7: maximised unless a placement says otherwise
  // A failed workspace start-up ends the program with exit code 1.
  if (!ws_.FormCreate()) return false;
  ApplyPanels();       // step 12
  ApplyVisibility();   // step 14
  SetToolBar();
  return true;
}

void TForm1::ApplyMainPlacement() {
  // ApplyFSize returns whether the window should start maximised.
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
  // Before the window is shown its own maximised state is not real yet, so the start-up choice is
  // reported.
  if (!isVisible()) st.maximized = startMaximized_;
  return st;
}

void TForm1::UpdateForm() {
  const int toolBarHeight = toolBar_->isHidden() ? 0 : toolBar_->sizeHint().height();
  // The toolbar belongs to client_, not the main window's toolbar area, so it is placed by hand
  // across the client width.
  if (!toolBar_->isHidden()) toolBar_->setGeometry(0, 0, client_->width(), toolBarHeight);
  QStatusBar* sb = statusBar();
  const int sbHeight = sb->isHidden() ? 0 : sb->height();
  core::LayoutInput in;
  // The layout gets the client height with the status bar's height added.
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
    // Only keys aimed at widgets of this window; dialogs keep their own.
    if (w && w->window() == this) {
      FormKeyDown(static_cast<QKeyEvent*>(event));
      // A key FormKeyDown accepted goes no further.
      if (event->isAccepted()) return true;
    }
  } else if (watched == client_ && event->type() == QEvent::Resize) {
    FormResize();
  } else if (watched == statusBar() && event->type() == QEvent::Resize) {
    FormResize();
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    close();
    return;
  }
  // Ignored keys travel on to the focused widget.
  event->ignore();  // the view engine's keys come with the list surface
}

void TForm1::closeEvent(QCloseEvent* event) {
  // closed_ lets the workspace save only once, even when close is called again, as by the quit
  // timer.
  if (!closed_) {
    closed_ = true;
    timer1_.stop();
    ws_.FormClose(CurrentFormState());
  }
  event->accept();
}

}  // namespace vondrel::app
