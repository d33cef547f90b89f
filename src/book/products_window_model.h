// The products window (TAddGood2) without widgets: the list of product names,
// the codes of the selected product per registration service, and the
// new-code mode in which the order import asks which product an unknown
// product code belongs to (StrToGood2). The Qt window
// (app/book/products_window.h) shows this model. Interface thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "book/goods_book.h"

namespace vondrel::book {

// "RegNow" for source 3, "RegSoft" for 4, "" for the others.
const std::string& CodeSourceName(int source);

struct ProductCodeRow {
  int source = 0;
  std::string sourceName;
  std::string code;
};

class ProductsWindowModel {
 public:
  explicit ProductsWindowModel(GoodsBook& book) : book_(book) {}

  // UpdateAddGood2: browsing (newCodeMode false) or the question for the
  // unknown `code` of `source`. The list of products is read again; the
  // first product is selected while browsing, none in new-code mode.
  void UpdateAddGood2(const std::string& code, bool newCodeMode, int source);

  bool newCodeMode() const { return newCodeMode_; }
  // The product of each row of the names grid.
  const std::vector<int32_t>& rows() const { return rows_; }
  std::vector<std::string> Names() const;
  int selectedRow() const { return selected_; }
  int32_t SelectedProduct() const;

  // A click on row `row` of the names: selects it; in new-code mode its
  // name goes into the name field.
  void Select(int row);
  // Browsing: the names are edited in place when there is a product; the
  // codes always. New-code mode: neither.
  bool namesEditable() const { return !newCodeMode_ && !rows_.empty(); }
  bool codesEditable() const { return !newCodeMode_; }
  // An in-place edit of the name of `row`: renames the product.
  bool RenameRow(int row, const std::string& name);
  // An in-place edit of code row `codeRow` (0: source 3, 1: source 4) of
  // the selected product.
  bool SetCode(int codeRow, const std::string& code);

  // The selected product's name + " product code:"; "" with none selected.
  std::string Heading() const;
  // The two code rows of the selected product (codes empty with none).
  std::vector<ProductCodeRow> CodeRows() const;

  // New-code mode: source name + " product code: " + the new code.
  std::string NewCodeLine() const;
  // Typing in "Название товара:": the product whose name equals the text
  // ignoring case is selected (none when no name matches).
  void SetTypedName(const std::string& text);
  const std::string& typedName() const { return typed_; }
  // "Ok" shows while browsing, and in new-code mode while the field is not empty.
  bool okShown() const { return !newCodeMode_ || !typed_.empty(); }

 private:
  GoodsBook& book_;
  std::vector<int32_t> rows_;
  int selected_ = -1;
  bool newCodeMode_ = false;
  std::string code_;
  int source_ = 0;
  std::string typed_;
};

}  // namespace vondrel::book
