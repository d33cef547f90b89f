/*
 * Builds the modal products dialog over ProductsWindowModel: a grid of product names, a heading,
 * and a two-column grid of source and code rows for the selected product. In new-code mode it adds
 * a bold title, the code line and a name edit. User edits go to the model and the grids are
 * refilled from it, with filling_ suppressing the change signals those refills fire.
 * OpenProductsWindow and AskProductName prepare the model with UpdateAddGood2 before building the
 * dialog, and AskProductName reads the typed name back after Ok.
 */
#include "app/book/products_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/common/dialog_parts.h"
#include "app/common/qt_text.h"

namespace vondrel::app {
namespace {

// Headerless grid with whole-row single selection and a stretched last column.
QTableWidget* Grid(int columns, const char* name) {
  auto* t = Named(new QTableWidget(0, columns), name);
  t->horizontalHeader()->hide();
  t->verticalHeader()->hide();
  t->horizontalHeader()->setStretchLastSection(true);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  return t;
}

}  // namespace

TAddGood2::TAddGood2(book::ProductsWindowModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName("AddGood2");
  setWindowTitle("Products");
  auto* top = new QVBoxLayout(this);
  if (model_.newCodeMode()) {
    auto* title = Named(new QLabel(Choose("Обнаружен новый код товара.", "A new product code was found.")),
                        "NewCodeTitle");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title);
    auto* hint = new QLabel(Choose("Выберите название из списка или введите новое, которому будет соответсвовать "
                                   "данный код.",
                                   "Choose a name from the list or type a new one for this code."));
    hint->setWordWrap(true);
    top->addWidget(hint);
    top->addWidget(Named(new QLabel(ToQt(model_.NewCodeLine())), "NewCodeLine"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Choose("Название товара:", "Product name:")));
    typed_ = Named(new QLineEdit, "ProductNameEdit");
    row->addWidget(typed_, 1);
    top->addLayout(row);
    // textEdited fires only on user typing, not on the setText in the name grid's handler, so the
    // two do not feed each other. The model may match the typed name to a row; the name grid
    // follows with its signals blocked, so Select is not called and the typed text is not
    // overwritten.
    connect(typed_, &QLineEdit::textEdited, this, [this](const QString& text) {
      model_.SetTypedName(FromQt(text));
      QSignalBlocker block(names_);
      if (model_.selectedRow() >= 0)
        names_->selectRow(model_.selectedRow());
      else
        names_->clearSelection();
      FillCodes();
      RefreshOk();
    });
  }
  names_ = Grid(1, "ProductNames");
  top->addWidget(names_, 1);
  heading_ = Named(new QLabel, "CodeHeading");
  top->addWidget(heading_);
  codes_ = Grid(2, "ProductCodes");
  // Fixed height fits two rows of 24 pixels plus 4 for the frame.
  codes_->setFixedHeight(2 * 24 + 4);
  top->addWidget(codes_);
  auto* buttons = new QHBoxLayout;
  ok_ = Named(new QPushButton("Ok"), "Ok");
  buttons->addStretch();
  buttons->addWidget(ok_);
  top->addLayout(buttons);
  resize(420, 420);

  FillNames();
  FillCodes();
  RefreshOk();
  // The first argument is the new current row. Choosing a name copies the model's typed name into
  // the edit when the edit exists.
  connect(names_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (filling_) return;
    model_.Select(row);
    if (typed_) typed_->setText(ToQt(model_.typedName()));
    FillCodes();
    RefreshOk();
  });
  connect(names_, &QTableWidget::cellChanged, this, [this](int row, int) {
    if (filling_) return;
    model_.RenameRow(row, FromQt(names_->item(row, 0)->text()));
    FillCodes();
  });
  // Only column 1 (the code) is sent to the model, because column 0 holds the read-only source
  // name.
  connect(codes_, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (filling_ || column != 1) return;
    model_.SetCode(row, FromQt(codes_->item(row, 1)->text()));
  });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void TAddGood2::FillNames() {
  filling_ = true;
  const std::vector<std::string> names = model_.Names();
  names_->setRowCount(static_cast<int>(names.size()));
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    auto* item = new QTableWidgetItem(ToQt(names[static_cast<size_t>(i)]));
    if (!model_.namesEditable()) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    names_->setItem(i, 0, item);
  }
  if (model_.selectedRow() >= 0) names_->setCurrentCell(model_.selectedRow(), 0);
  filling_ = false;
}

void TAddGood2::FillCodes() {
  filling_ = true;
  heading_->setText(ToQt(model_.Heading()));
  const std::vector<book::ProductCodeRow> rows = model_.CodeRows();
  codes_->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    auto* source = new QTableWidgetItem(ToQt(rows[static_cast<size_t>(i)].sourceName));
    source->setFlags(source->flags() & ~Qt::ItemIsEditable);
    auto* code = new QTableWidgetItem(ToQt(rows[static_cast<size_t>(i)].code));
    // Codes are editable only when the model allows it and a product is selected.
    if (!model_.codesEditable() || model_.SelectedProduct() < 0) code->setFlags(code->flags() & ~Qt::ItemIsEditable);
    codes_->setItem(i, 0, source);
    codes_->setItem(i, 1, code);
  }
  filling_ = false;
}

void TAddGood2::RefreshOk() { ok_->setVisible(model_.okShown()); }

void OpenProductsWindow(QWidget* parent, book::GoodsBook& book) {
  book::ProductsWindowModel model(book);
  // Browsing mode: no code, not new-code mode, source 0.
  model.UpdateAddGood2("", false, 0);
  TAddGood2 window(model, parent);
  window.exec();
}

bool AskProductName(QWidget* parent, book::GoodsBook& book, const std::string& code, int source, std::string& name) {
  book::ProductsWindowModel model(book);
  model.UpdateAddGood2(code, true, source);
  TAddGood2 window(model, parent);
  // Returns false on cancel, on close or when no name was given, leaving name untouched.
  if (window.exec() != QDialog::Accepted || model.typedName().empty()) return false;
  name = model.typedName();
  return true;
}

}  // namespace vondrel::app
