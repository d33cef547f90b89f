/*
 * TMoneyU is the money book window: a hidden search panel, a ListSurface drawing model_'s view
 * engine beside its own vertical scroll bar, a menu bar, and a tool bar. Menu, tool and key
 * commands call into model_, and the model calls back through the hooks set in the constructor to
 * open the operation and interval dialogs, show row menus, copy text, beep, hide the search panel
 * and retitle the window. The scroll bar and engine stay in step both ways: SyncScrollBar copies
 * the engine's state with signals blocked, and user moves are passed to ScrollBar1Change. Open
 * restores the placement once and opens the model at the list's size with the shared layout;
 * closeEvent records the placement and copies the money mode's columns back into that layout.
 */
#include "app/money/money_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/book/goods_window.h"
#include "app/common/form_placement.h"
#include "app/logs/interval_dialog.h"
#include "app/common/list_surface.h"
#include "app/money/money_dialog.h"
#include "app/common/qt_text.h"
#include "util/lang.h"
#include "views/colour_list.h"

namespace vondrel::app {
namespace {

// The object name and the key of the saved placement.
constexpr const char* kFormName = "MoneyU";

QString Text(const std::string& russian, const char* english) { return ToQt(util::chooseText(russian, english)); }

}  // namespace

TMoneyU::TMoneyU(core::Workspace& ws, views::TViewMode& layout, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      ws_(ws),
      layout_(layout),
      model_(ws.moneyBook, ws.data, ws.ui(), ws.moneyLinks) {
  setObjectName(kFormName);
  // The default size, used until Open applies a saved placement.
  resize(900, 520);

  auto* client = new QWidget(this);
  setCentralWidget(client);
  auto* column = new QVBoxLayout(client);
  // No margins or spacing, so the list and scroll bar reach the window edges.
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  searchPanel_ = new QWidget;
  searchPanel_->setObjectName("SearchPanel");
  auto* search = new QHBoxLayout(searchPanel_);
  search->setContentsMargins(4, 2, 4, 2);
  searchEdit_ = new QLineEdit;
  searchEdit_->setObjectName("SearchEdit");
  searchEdit_->setMinimumWidth(200);
  auto* next = new QPushButton(">");
  next->setObjectName("FindNextButton");
  auto* filter = new QPushButton(Text(RU("фильтр"), "filter"));
  filter->setObjectName("FilterButton");
  search->addWidget(new QLabel(Text(RU("Искать:"), "Search:")));
  search->addWidget(searchEdit_);
  search->addWidget(next);
  search->addWidget(filter);
  search->addStretch();
  // Hidden until Search shows it.
  searchPanel_->hide();
  column->addWidget(searchPanel_);

  auto* listRow = new QHBoxLayout;
  listRow->setSpacing(0);
  list_ = new ListSurface;
  scroll_ = new QScrollBar(Qt::Vertical);
  scroll_->setObjectName("MoneyScrollBar");
  // Stretch 1 gives the list all spare width; the stretch on the row gives it all spare height.
  listRow->addWidget(list_, 1);
  listRow->addWidget(scroll_);
  column->addLayout(listRow, 1);

  // The surface draws model_'s engine; the destructor detaches it again.
  list_->SetEngine(&model_.engine);
  // Filtered so a resize reaches the model before the surface handles it.
  list_->installEventFilter(this);
  searchEdit_->installEventFilter(this);
  // The row logic measures through the list surface.
  model_.rows.measure = list_;
  connect(list_, &ListSurface::scrollBarsChanged, this, &TMoneyU::SyncScrollBar);
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
    // Only a position that differs from the engine's is passed on.
    if (v != model_.engine.scrollMain.position) model_.engine.ScrollBar1Change(v);
  });
  connect(next, &QPushButton::clicked, this, [this] { RunSearch(false); });
  connect(filter, &QPushButton::clicked, this, [this] { RunSearch(true); });

  std::vector<store::TFSizes>* placements = &ws_.data.windowPlacements;
  money::MoneyWindowHooks& h = model_.hooks;
  // The goods links are built on every call, and their lambdas read the goods book at the moment
  // they run.
  h.editOperation = [this, placements](store::TMoneys& op) {
    money::GoodsPurchaseLinks purchase;
    purchase.goodsName = [this](int32_t g) {
      const store::TGoods* item = ws_.goodsBook.Get(g);
      // An unknown goods id gives an empty name.
      return item ? item->name : std::string();
    };
    purchase.pickGoods = [this] { return PickGoods(this, ws_.goodsBook, ws_.data, ws_.ui()); };
    purchase.addPurchase = [this](int32_t g, int32_t count, double amount) {
      return ws_.goodsBook.AddPurchase(g, count, amount);
    };
    return EditMoney(this, op, ws_.moneys, ws_.data.colourLists[views::kMoneyCategories], ws_.moneyLinks, ws_.ui(),
                     placements, purchase);
  };
  h.editInterval = [this, placements](util::BigTime& t) { return EditInterval(this, t, *placements); };
  h.showMenu = [this](const views::RowMenu& menu, int x, int y) { ShowRowMenu(menu, x, y); };
  h.copyText = [](const std::string& text) { QGuiApplication::clipboard()->setText(ToQt(text)); };
  h.beep = [] { QApplication::beep(); };
  h.hideSearchPanel = [this] { ShowSearchPanel(false); };
  h.titleChanged = [this] { setWindowTitle(ToQt(model_.Title())); };
  // Sets the first title; titleChanged keeps it current afterwards.
  setWindowTitle(ToQt(model_.Title()));
  BuildMenusAndToolBar();
}

// Child widgets are deleted by the base QWidget destructor, after model_ is gone, so the surface
// is detached from the engine first.
TMoneyU::~TMoneyU() { list_->SetEngine(nullptr); }

QAction* TMoneyU::Command(QMenu* menu, const char* name, const std::string& russian, const char* english,
                          void (TMoneyU::*slot)()) {
  // With a menu, the action belongs to it; without one, the window owns the action and adds it to
  // itself so its shortcut works with no menu entry.
  QAction* a = menu ? menu->addAction(Text(russian, english)) : new QAction(Text(russian, english), this);
  a->setObjectName(name);
  if (!menu) addAction(a);
  connect(a, &QAction::triggered, this, slot);
  return a;
}

void TMoneyU::BuildMenusAndToolBar() {
  QMenu* operations = menuBar()->addMenu(Text(RU("Операции"), "Operations"));
  operations->setObjectName("MoneyMenu");
  Command(operations, "AddIncome", RU("Создать доход"), "Add Income", &TMoneyU::AddIncome);
  Command(operations, "AddExpense", RU("Создать расход"), "Add Expense", &TMoneyU::AddExpense);
  Command(operations, "AddGoods", RU("Внесение товара"), "Add Goods", &TMoneyU::AddGoods);
  operations->addSeparator();
  Command(operations, "EditMoney", RU("Изменить"), "Edit", &TMoneyU::Edit);
  Command(operations, "DeleteMoney", RU("Удалить"), "Delete", &TMoneyU::Delete);

  QMenu* view = menuBar()->addMenu(Text(RU("Вид"), "View"));
  view->setObjectName("MoneyViewMenu");
  Command(view, "SearchMoney", RU("Поиск"), "Search", &TMoneyU::Search)->setShortcut(QKeySequence("Ctrl+F"));
  Command(view, "MarkMoney", RU("Выделить"), "Mark", &TMoneyU::Mark)->setShortcut(QKeySequence("Ctrl+["));
  Command(view, "UnMarkMoney", RU("Сбросить выделение"), "UnMark", &TMoneyU::UnMark)
      ->setShortcut(QKeySequence("Ctrl+]"));
  Command(view, "MarkFilter", RU("Показать выделенные"), "Mark Filter", &TMoneyU::MarkFilter)
      ->setShortcut(QKeySequence("Ctrl+P"));
  view->addSeparator();
  byMonthAction_ = view->addAction(Text(RU("По месяцам"), "by Month"));
  byMonthAction_->setObjectName("ByMonth");
  byMonthAction_->setCheckable(true);
  // Checked before the connect, so the starting state does not call SetByMonth.
  byMonthAction_->setChecked(model_.book().byMonth);
  connect(byMonthAction_, &QAction::toggled, this, [this](bool on) { model_.SetByMonth(on); });
  intervalAction_ = Command(view, "IntervalMoney", RU("Интервал"), "Interval", &TMoneyU::Interval);
  intervalAction_->setText(ToQt(model_.IntervalCaption()));
  // The caption is refreshed every time the menu opens, because the interval can change in
  // between.
  connect(view, &QMenu::aboutToShow, this, [this] { intervalAction_->setText(ToQt(model_.IntervalCaption())); });

  // Escape closes the window; in the search field it hides the field.
  Command(nullptr, "CloseMoney", RU("Закрыть"), "Close", &TMoneyU::Escape)->setShortcut(QKeySequence(Qt::Key_Escape));

  QToolBar* tools = addToolBar(Text(RU("Деньги"), "Money"));
  tools->setObjectName("MoneyToolBar");
  tools->setMovable(false);
  // The tool buttons show text only.
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto tool = [&](const char* name, const std::string& russian, const char* english, void (TMoneyU::*slot)()) {
    QAction* a = tools->addAction(Text(russian, english));
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slot);
  };
  tool("IncomeButton", RU("Доход"), "Income", &TMoneyU::AddIncome);
  tool("ExpenseButton", RU("Расход"), "Expense", &TMoneyU::AddExpense);
  tool("GoodsButton", RU("Товары"), "Goods", &TMoneyU::AddGoods);
  tool("EditButton", RU("Изменить"), "Edit", &TMoneyU::Edit);
}

void TMoneyU::Open() {
  // The placement is applied on the first Open only; when ApplyFSize returns true the window is
  // maximized as well.
  if (!opened_) {
    opened_ = true;
    if (ApplyFSize(*this, ws_.data.windowPlacements, kFormName, false))
      setWindowState(windowState() | Qt::WindowMaximized);
  }
  show();
  raise();
  activateWindow();
  // Runs after show, so the list has its laid-out size; each Open reopens the model with the
  // shared layout.
  model_.Open(list_->width(), list_->height(), layout_);
  SyncScrollBar();
}

void TMoneyU::Interval() { model_.ChooseInterval(); }

void TMoneyU::ShowSearchPanel(bool show) {
  searchPanel_->setVisible(show);
  // Tells the row logic whether the search panel is active; the text is cleared only when the
  // panel is shown.
  model_.rows.state.searchPanelActive = show;
  if (!show) return;
  searchEdit_->clear();
  searchEdit_->setFocus();
}

void TMoneyU::RunSearch(bool filter) { model_.RunSearch(FromQt(searchEdit_->text()), filter); }

void TMoneyU::SyncScrollBar() {
  const views::ScrollBarState& st = model_.engine.scrollMain;
  // Blocked so setting range and value does not echo back into ScrollBar1Change.
  QSignalBlocker block(scroll_);
  scroll_->setRange(0, st.max);
  scroll_->setPageStep(st.pageSize);
  scroll_->setValue(st.position);
  scroll_->setEnabled(st.enabled);
}

void TMoneyU::ShowRowMenu(const views::RowMenu& menu, int x, int y) {
  // Shown after the press returns: the open menu takes the button's release.
  const QPoint at = list_->mapToGlobal(QPoint(x, y));
  // Queued, so the menu opens after the press handler returns; the menu is captured by value so it
  // outlives that call.
  QMetaObject::invokeMethod(
      this,
      [this, menu, at, x, y] {
        // The engine gets the right-button release from here, since the open menu consumes the
        // real one.
        model_.engine.MouseUp(views::MouseButton::Right, {}, x, y);
        QMenu m(this);
        m.setObjectName("RowMenu");
        // Pairs each action with its index in menu; separators have no action.
        std::vector<std::pair<QAction*, size_t>> entries;
        for (size_t i = 0; i < menu.size(); ++i) {
          if (menu[i].separator) {
            m.addSeparator();
            continue;
          }
          QAction* a = m.addAction(ToQt(menu[i].caption));
          a->setEnabled(menu[i].enabled);
          entries.emplace_back(a, i);
        }
        // exec blocks until a choice is made; a dismissed menu returns null and matches no entry.
        QAction* chosen = m.exec(at);
        for (const auto& [a, i] : entries)
          if (a == chosen) model_.rows.MenuButtonClick(model_.engine, menu[i]);
      },
      Qt::QueuedConnection);
}

void TMoneyU::Escape() {
  // Escape hides the search panel only while its field has focus; otherwise it closes the window.
  if (searchPanel_->isVisible() && searchEdit_->hasFocus()) {
    ShowSearchPanel(false);
    list_->setFocus();
  } else {
    close();
  }
}

bool TMoneyU::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::Resize) {
    // Before the surface's own handler refits the engine to the new size.
    model_.SurfaceWidthChanging(static_cast<QResizeEvent*>(event)->size().width());
  } else if (watched == searchEdit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Ctrl+Enter filters and plain Enter finds the next match, the same as the two buttons.
      RunSearch(key->modifiers() & Qt::ControlModifier);
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      ShowSearchPanel(false);
      list_->setFocus();
      return true;
    }
  } else if (watched == searchEdit_ && event->type() == QEvent::FocusIn) {
    // Focusing the field marks the search panel active again.
    model_.rows.state.searchPanelActive = true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMoneyU::closeEvent(QCloseEvent* event) {
  RecordFSize(*this, ws_.data.windowPlacements, kFormName);
  // Copies the money mode's column count and columns into the shared layout, so the next Open
  // starts with them.
  const views::TViewMode& own = model_.engine.modes[views::kModeMoney];
  layout_.columnCount = own.columnCount;
  layout_.columns = own.columns;
  // Closing is never refused.
  event->accept();
}

}  // namespace vondrel::app
