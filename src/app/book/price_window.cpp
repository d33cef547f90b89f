/*
 * Builds the modal price-list dialog over PriceWindowModel: an upper grid of page rows with
 * editors for the current row's description and code, a combo box of option lists over a lower
 * grid, four path edits, and the generate and close buttons. Every user action goes to the model
 * first, and the affected grid is then rebuilt from it through UpdateGrid; rebuilding the page
 * grid also refills the text editors. The filling_ flag is raised while widgets are refilled, so
 * the change signals they fire are not written back as edits. Row clicks, toggles and drag-moves
 * arrive through eventFilter on the grid viewports, while path edits write straight into the
 * TPriceBook.
 */
#include "app/book/price_window.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/book/goods_window.h"
#include "app/common/dialog_parts.h"
#include "app/common/qt_text.h"
#include "price/price_files.h"
#include "util/cp1251.h"

namespace vondrel::app {
namespace {

using price::kOptionGrid;
using price::kPageGrid;
using price::PriceGrid;

// Columns of the upper grid: number, name, price, check; of the lower one:
// number, G, Add, name, price, check.
constexpr int kPageCheck = 3;
// Lower-grid columns as UpdateGrid lays them out: 0 number, 1 G, 2 Add, 3 name, 4 price, 5 check.
// eventFilter compares clicked columns against these, and against kPageCheck for the upper grid.
constexpr int kOptionG = 1, kOptionAdd = 2, kOptionName = 3, kOptionCheck = 5;

// Starts with no rows and one column per header. NoSelection and NoEditTriggers leave row choice
// and cell toggling to eventFilter; the option grid gets its edit triggers back in UpdateGrid.
QTableWidget* MakeGrid(const QStringList& headers, const char* name) {
  auto* t = Named(new QTableWidget(0, static_cast<int>(headers.size())), name);
  t->setHorizontalHeaderLabels(headers);
  t->verticalHeader()->hide();
  t->horizontalHeader()->setStyleSheet("QHeaderView::section { background-color: rgb(220, 225, 225); }");
  t->setSelectionMode(QAbstractItemView::NoSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->verticalHeader()->setDefaultSectionSize(20);
  return t;
}

// Makes one read-only cell. bold marks heading rows, grey marks disabled rows, and current gives
// the model's current row a light blue background. An empty alignment keeps the item's default.
QTableWidgetItem* Cell(const std::string& text, bool bold, bool grey, bool current, Qt::Alignment align = {}) {
  auto* item = new QTableWidgetItem(ToQt(text));
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  if (bold) {
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
  }
  if (grey) item->setForeground(QColor(120, 120, 120));
  if (current) item->setBackground(QColor(230, 230, 255));
  if (align) item->setTextAlignment(align);
  return item;
}

}  // namespace

TUPrice::TUPrice(store::TPriceBook& prices, book::GoodsBook& goods, store::ProgramData& data, util::Ui& ui,
                 std::string dataFolder, QWidget* parent)
    : QDialog(parent), prices_(prices), data_(data), ui_(ui), dataFolder_(std::move(dataFolder)),
      model_(prices, goods.goods()) {
  setObjectName("UPrice");
  setWindowTitle(Choose("Прайс", "Price list"));
  // Returns false when the input dialog is cancelled or the name is left empty, so AddGood then
  // adds no heading row.
  askHeading = [this](std::string& heading) {
    bool ok = false;
    const QString text = QInputDialog::getText(this, Choose("Название раздела", "Section name"),
                                               Choose("Название:", "Name:"), QLineEdit::Normal, {}, &ok);
    heading = FromQt(text);
    return ok && !heading.empty();
  };
  // Captures goods by reference, so the GoodsBook must outlive the dialog.
  pickGoods = [this, &goods](bool& kit) { return PickGoods(this, goods, data_, ui_, &kit); };
  // The model is opened before any widget is built, because FillLists and UpdateGrid at the end of
  // the constructor read its rows.
  model_.Open();

  auto* top = new QVBoxLayout(this);
  grids_[kPageGrid] = MakeGrid({"", Choose("Название", "Name"), Choose("Цена", "Price"), ""}, "PageGrid");
  top->addWidget(grids_[kPageGrid], 2);
  auto* pageButtons = new QHBoxLayout;
  auto* addGood = Named(new QPushButton(Choose("Добавить", "Add")), "AddPageGood");
  auto* addText = Named(new QPushButton(Choose("Добавить строку", "Add line")), "AddPageText");
  auto* deleteRow = Named(new QPushButton(Choose("Удалить", "Delete")), "DeletePageRow");
  for (QPushButton* b : {addGood, addText, deleteRow}) pageButtons->addWidget(b);
  pageButtons->addStretch();
  top->addLayout(pageButtons);
  auto* texts = new QGridLayout;
  texts->addWidget(new QLabel(Choose("Описание товара (%gooddata%):", "Description (%gooddata%):")), 0, 0);
  texts->addWidget(new QLabel(Choose("Код генерации:", "Generation code:")), 0, 1);
  description_ = Named(new QPlainTextEdit, "Description");
  code_ = Named(new QPlainTextEdit, "Code");
  texts->addWidget(description_, 1, 0);
  texts->addWidget(code_, 1, 1);
  texts->addWidget(new QLabel(ToQt(RU("<line> - новая строка;  <line>>G> - зеленая;  %good% - описание с сылкой;  "
                                      "%Type% - тип"))), 2, 0, 1, 2);
  texts->addWidget(new QLabel(ToQt(RU("G - прикреплено к товару;  Add - добавлять название в POST %имя%;  "
                                      "%имяType% - тип"))), 3, 0, 1, 2);
  top->addLayout(texts, 1);

  auto* listRow = new QHBoxLayout;
  listRow->addWidget(new QLabel(Choose("Товар - список:", "Option list:")));
  lists_ = Named(new QComboBox, "OptionLists");
  lists_->setEditable(true);
  listRow->addWidget(lists_, 1);
  auto* createList = Named(new QPushButton(Choose("Создать", "Create")), "CreateList");
  auto* deleteList = Named(new QPushButton(Choose("Удалить", "Delete")), "DeleteList");
  listRow->addWidget(createList);
  listRow->addWidget(deleteList);
  top->addLayout(listRow);
  auto* lower = new QHBoxLayout;
  grids_[kOptionGrid] =
      MakeGrid({"", "G", "Add", Choose("Название", "Name"), Choose("Цена", "Price"), ""}, "OptionGrid");
  lower->addWidget(grids_[kOptionGrid], 1);
  auto* optionButtons = new QVBoxLayout;
  auto* addOption = Named(new QPushButton(Choose("Добавить", "Add")), "AddOptionGood");
  auto* deleteOption = Named(new QPushButton(Choose("Удалить", "Delete")), "DeleteOptionRow");
  optionButtons->addWidget(addOption);
  optionButtons->addWidget(deleteOption);
  optionButtons->addStretch();
  lower->addLayout(optionButtons);
  top->addLayout(lower, 2);

  auto* pathGrid = new QGridLayout;
  const char* labels[4][2] = {{"Исходник:", "Page template:"},
                              {"База на каждый товар:", "Per-goods blocks:"},
                              {"База объектов:", "Object blocks:"},
                              {"Создаваемый прайс:", "Output page:"}};
  // Each edit is bound to the TPriceBook string at the same index as its label and object name.
  // The lambda writes through this pointer, so typing changes prices_ immediately, not when the
  // dialog closes.
  std::string* values[4] = {&prices_.templatePath, &prices_.goodsBlocksPath, &prices_.objectBlocksPath,
                            &prices_.outputPath};
  const char* names[4] = {"TemplatePath", "GoodsBlocksPath", "ObjectBlocksPath", "OutputPath"};
  for (int i = 0; i < 4; ++i) {
    pathGrid->addWidget(new QLabel(Choose(labels[i][0], labels[i][1])), i, 0);
    paths_[static_cast<size_t>(i)] = Named(new QLineEdit(ToQt(*values[i])), names[i]);
    // The filter turns a double-click on the edit into a file dialog.
    paths_[static_cast<size_t>(i)]->installEventFilter(this);
    pathGrid->addWidget(paths_[static_cast<size_t>(i)], i, 1);
    std::string* value = values[i];
    connect(paths_[static_cast<size_t>(i)], &QLineEdit::textChanged, this, [this, value](const QString& t) {
      *value = FromQt(t);
      model_.changed = true;
    });
  }
  top->addLayout(pathGrid);
  auto* bottom = new QHBoxLayout;
  auto* generate = Named(new QPushButton(Choose("Создать прайс", "Create price page")), "Button1");
  auto* close = Named(new QPushButton(Choose("Закрыть", "Close")), "Close");
  bottom->addWidget(generate);
  bottom->addStretch();
  bottom->addWidget(close);
  top->addLayout(bottom);
  resize(760, 720);

  // Mouse events land on the viewports, so the filter is installed there; the option grid widget
  // itself also gets one for its key releases.
  for (QTableWidget* g : grids_) g->viewport()->installEventFilter(this);
  grids_[kOptionGrid]->installEventFilter(this);
  connect(addGood, &QPushButton::clicked, this, [this] { AddGood(kPageGrid, false); });
  connect(addText, &QPushButton::clicked, this, [this] { AddGood(kPageGrid, true); });
  connect(addOption, &QPushButton::clicked, this, [this] { AddGood(kOptionGrid, false); });
  connect(deleteRow, &QPushButton::clicked, this, [this] {
    if (model_.DeleteRow(kPageGrid, ui_)) UpdateGrid(kPageGrid);
  });
  connect(deleteOption, &QPushButton::clicked, this, [this] {
    if (model_.DeleteRow(kOptionGrid, ui_)) UpdateGrid(kOptionGrid);
  });
  connect(createList, &QPushButton::clicked, this, [this] {
    if (model_.CreateList(FromQt(lists_->currentText()))) FillLists();
  });
  connect(deleteList, &QPushButton::clicked, this, [this] {
    if (model_.DeleteList(ui_)) FillLists();
  });
  // Combo indices start at 0, while the model numbers lists from 1 (chosenList() >= 1 means a list
  // is chosen), so the first entry selects list 1.
  connect(lists_, &QComboBox::activated, this, [this](int index) {
    model_.ChooseList(index + 1);
    UpdateGrid(kOptionGrid);
  });
  connect(description_, &QPlainTextEdit::textChanged, this, [this] {
    if (!filling_) model_.SetDescription(FromQt(description_->toPlainText()));
  });
  connect(code_, &QPlainTextEdit::textChanged, this, [this] {
    if (!filling_) model_.SetCode(FromQt(code_->toPlainText()));
  });
  // Only the option grid's name column is editable. Changes in other columns, and those fired
  // while UpdateGrid refills cells, are ignored.
  connect(grids_[kOptionGrid], &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (filling_ || column != kOptionName) return;
    model_.SetName(kOptionGrid, row, FromQt(grids_[kOptionGrid]->item(row, column)->text()));
  });
  connect(generate, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  FillLists();
  UpdateGrid(kPageGrid);
}

// The combo box's signals are blocked while it is cleared and refilled. The model's 1-based chosen
// list is then mapped back to an index (list 1 becomes index 0), and the lower grid is rebuilt for
// it.
void TUPrice::FillLists() {
  QSignalBlocker block(lists_);
  lists_->clear();
  for (const std::string& name : model_.OptionListNames()) lists_->addItem(ToQt(name));
  if (model_.chosenList() >= 1) lists_->setCurrentIndex(model_.chosenList() - 1);
  UpdateGrid(kOptionGrid);
}

// Shows the page grid's current row's description and code. With no current row (Row returns
// null), both editors are emptied and disabled. filling_ keeps setPlainText's textChanged from
// writing back into the model.
void TUPrice::FillTexts() {
  filling_ = true;
  const store::TStringPrice* r = model_.Row(kPageGrid, model_.currentRow(kPageGrid));
  description_->setPlainText(r ? ToQt(r->description) : QString());
  code_->setPlainText(r ? ToQt(r->code) : QString());
  description_->setEnabled(r != nullptr);
  code_->setEnabled(r != nullptr);
  filling_ = false;
}

// Rebuilds every row of one grid from model_.Cells. The option grid has two extra cells after the
// number, "G" when the row is attached to goods and "Add" when addName is set, then the name, the
// price and a check cell.
void TUPrice::UpdateGrid(PriceGrid grid) {
  filling_ = true;
  QTableWidget* t = GridWidget(grid);
  const int rows = model_.RowCount(grid);
  t->setRowCount(rows);
  for (int i = 0; i < rows; ++i) {
    const price::PriceCells c = model_.Cells(grid, i);
    const bool current = i == model_.currentRow(grid);
    int column = 0;
    t->setItem(i, column++, Cell(c.number, false, c.grey, current, Qt::AlignCenter));
    if (grid == kOptionGrid) {
      t->setItem(i, column++, Cell(c.goods ? "G" : "", false, c.grey, current, Qt::AlignCenter));
      t->setItem(i, column++, Cell(c.addName ? "Add" : "", false, c.grey, current, Qt::AlignCenter));
    }
    QTableWidgetItem* name = Cell(c.name, c.bold, c.grey, current);
    // Only the option grid's name cells become editable; their edits come back through the
    // cellChanged connection in the constructor.
    if (grid == kOptionGrid) name->setFlags(name->flags() | Qt::ItemIsEditable);
    t->setItem(i, column++, name);
    t->setItem(i, column++, Cell(c.price, false, c.grey, current, Qt::AlignRight | Qt::AlignVCenter));
    QTableWidgetItem* box = Cell("", false, c.grey, current);
    // The check cell is checkable but is toggled by eventFilter through ToggleEnabled, and the
    // grid is redrawn from the model afterwards.
    box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    box->setCheckState(c.enabled ? Qt::Checked : Qt::Unchecked);
    t->setItem(i, column++, box);
  }
  // Restores the edit triggers that MakeGrid switched off, so a double-click or the edit key opens
  // the name editor.
  if (grid == kOptionGrid) t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  filling_ = false;
  // Runs after filling_ is cleared, since FillTexts raises and clears the flag itself.
  if (grid == kPageGrid) FillTexts();
}

// An option row can only be added once a list is chosen. A cancelled heading still rebuilds the
// grid unchanged, while a picker result below 0 returns without touching it.
void TUPrice::AddGood(PriceGrid grid, bool text) {
  if (grid == kOptionGrid && model_.chosenList() < 1) return;
  if (text) {
    std::string heading;
    if (askHeading && askHeading(heading)) model_.AddText(grid, heading);
  } else {
    bool kit = false;
    const int32_t item = pickGoods ? pickGoods(kit) : -1;
    if (item < 0) return;
    model_.AddGood(grid, item, kit);
  }
  UpdateGrid(grid);
}

bool TUPrice::Button1Click() {
  const price::PriceRun run = price::GeneratePriceFiles(prices_, model_.goods(), dataFolder_);
  model_.changed = true;  // empty codes were filled in
  if (!run.ok) {
    ui_.MessageBoxError(run.error);
    return false;
  }
  // A set openFile hook receives the output path; otherwise the desktop opens the file as a local
  // URL.
  if (openFile) openFile(run.output);
  else QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(run.output)));
  return true;
}

bool TUPrice::eventFilter(QObject* watched, QEvent* event) {
  // A double-click on a path edit opens a file dialog at its current text. The fourth path (output
  // page) asks for a save name, the others for an existing file. A cancelled dialog leaves the
  // text as it was, and the event is consumed either way.
  for (int i = 0; i < 4; ++i) {
    if (watched != paths_[static_cast<size_t>(i)] || event->type() != QEvent::MouseButtonDblClick) continue;
    const QString filter = "All file (*.*);;HTML (*.html);;PHP (*.php);;TXT (*.txt)";
    const QString path = i == 3 ? QFileDialog::getSaveFileName(this, {}, paths_[3]->text(), filter)
                                : QFileDialog::getOpenFileName(this, {}, paths_[static_cast<size_t>(i)]->text(), filter);
    if (!path.isEmpty()) paths_[static_cast<size_t>(i)]->setText(path);
    return true;
  }
  // After Return, Enter, Up or Down on the option grid, the grid is rebuilt from the model.
  // Returning false leaves the key to the table as well.
  if (watched == grids_[kOptionGrid] && event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down)
      UpdateGrid(kOptionGrid);
    return false;
  }
  for (PriceGrid grid : {kPageGrid, kOptionGrid}) {
    QTableWidget* t = grids_[grid];
    if (watched != t->viewport()) continue;
    // Only press and release are handled on a viewport; other events such as moves go on to the
    // table.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    // rowAt and columnAt give -1 outside any cell, so a press on empty space clears nothing but
    // still selects row -1 in the model.
    const int row = t->rowAt(at.y()), column = t->columnAt(at.x());
    // A press remembers the row for a drag, makes it current and toggles by column. For example,
    // on the option grid column 5 toggles enabled, column 2 toggles addName and column 1 calls
    // MakeTextRow.
    if (event->type() == QEvent::MouseButtonPress) {
      pressedRow_ = row;
      model_.SelectRow(grid, row);
      if (row >= 0) {
        if (column == (grid == kPageGrid ? kPageCheck : kOptionCheck)) model_.ToggleEnabled(grid, row);
        else if (grid == kOptionGrid && column == kOptionAdd) model_.ToggleAddName(row);
        else if (grid == kOptionGrid && column == kOptionG) model_.MakeTextRow(row);
      }
      UpdateGrid(grid);
      return column != kOptionName || grid != kOptionGrid;  // the name cell still opens its editor
    }
    // A release on another row moves the pressed row there: press row 0, release on row 2 gives
    // MoveRow(grid, 0, 2). A release on the same row or outside any row moves nothing, and
    // pressedRow_ is reset either way.
    if (pressedRow_ >= 0 && row >= 0 && row != pressedRow_) {
      model_.MoveRow(grid, pressedRow_, row);
      UpdateGrid(grid);
    }
    pressedRow_ = -1;
    return false;
  }
  return QDialog::eventFilter(watched, event);
}

// Runs the dialog modally. changed is only ever set to true here, never cleared, so the caller
// must initialise it.
void OpenPriceWindow(QWidget* parent, store::TPriceBook& prices, book::GoodsBook& goods, store::ProgramData& data,
                     util::Ui& ui, const std::string& dataFolder, bool& changed) {
  TUPrice window(prices, goods, data, ui, dataFolder, parent);
  window.exec();
  if (window.model().changed) changed = true;
}

}  // namespace vondrel::app
