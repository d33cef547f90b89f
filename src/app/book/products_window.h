// The products window TAddGood2 over book::ProductsWindowModel: the grid of
// product names, the grid of the selected product's codes per registration
// service, and in new-code mode the question which product an unknown code
// belongs to. Interface thread.
#pragma once
#include <QDialog>
#include <string>

#include "book/goods_book.h"
#include "book/products_window_model.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vondrel::app {

class TAddGood2 : public QDialog {
  Q_OBJECT

 public:
  // The model must have been prepared with UpdateAddGood2.
  TAddGood2(book::ProductsWindowModel& model, QWidget* parent = nullptr);

 private:
  void FillNames();
  void FillCodes();
  void RefreshOk();

  book::ProductsWindowModel& model_;
  QTableWidget* names_ = nullptr;
  QTableWidget* codes_ = nullptr;
  QLabel* heading_ = nullptr;
  QLineEdit* typed_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool filling_ = false;  // the grids are being filled: their changes are not edits
};

// N7Click: the products window for browsing; returns when it is closed.
void OpenProductsWindow(QWidget* parent, book::GoodsBook& book);
// StrToGood2's question for the unknown `code` of `source`: true on "Ok"
// with the product name typed or chosen in `name`.
bool AskProductName(QWidget* parent, book::GoodsBook& book, const std::string& code, int source, std::string& name);

}  // namespace vondrel::app
