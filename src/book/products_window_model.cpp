/*
 * Holds the state of a products window over a GoodsBook: the product indexes shown as rows, the
 * selected row, the new-code mode with its code and source, and the typed name. UpdateAddGood2
 * must run first, because it fills the rows and resets the selection. The other methods find the
 * product through the selected row and read or edit it through the book. Select and SetTypedName
 * keep the selection and the name field in step in new-code mode.
 */
#include "book/products_window_model.h"

#include "util/cp1251.h"

namespace vondrel::book {

const std::string& CodeSourceName(int source) {
  static const std::string names[] = {"", "", "", "RegNow", "RegSoft"};
  static const std::string none;
  // Any source below 0 or above kLastCodeSource gets the function-static empty string, so the
  // returned reference stays valid after the call.
  return source >= 0 && source <= kLastCodeSource ? names[source] : none;
}

void ProductsWindowModel::UpdateAddGood2(const std::string& code, bool newCodeMode, int source) {
  newCodeMode_ = newCodeMode;
  code_ = code;
  source_ = source;
  // Clearing the field makes okShown false as soon as new-code mode starts.
  typed_.clear();
  rows_ = book_.ProductsInUse();
  // selected_ is a position in rows_, not a product index. While browsing with at least one
  // product it is row 0; in new-code mode or with no rows it is -1.
  selected_ = !newCodeMode && !rows_.empty() ? 0 : -1;
}

std::vector<std::string> ProductsWindowModel::Names() const {
  std::vector<std::string> names;
  names.reserve(rows_.size());
  // A row whose product lookup fails gets an empty name, so the result stays index-aligned with
  // rows_.
  for (int32_t p : rows_) names.push_back(book_.GetProduct(p) ? book_.GetProduct(p)->name : std::string());
  return names;
}

int32_t ProductsWindowModel::SelectedProduct() const {
  return selected_ >= 0 && selected_ < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(selected_)] : -1;
}

void ProductsWindowModel::Select(int row) {
  // An out-of-range row is ignored, and the previous selection stays.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  selected_ = row;
  // Only new-code mode copies the name into the field. That is the text SetTypedName would match,
  // so the field and the selection agree.
  if (newCodeMode_)
    if (const store::TGoods2* p = book_.GetProduct(SelectedProduct())) typed_ = p->name;
}

bool ProductsWindowModel::RenameRow(int row, const std::string& name) {
  if (!namesEditable() || row < 0 || row >= static_cast<int>(rows_.size())) return false;
  return book_.RenameProduct(rows_[static_cast<size_t>(row)], name);
}

bool ProductsWindowModel::SetCode(int codeRow, const std::string& code) {
  // Code row 0 is kFirstCodeSource, row 1 the next source; rows outside that span and any edit in
  // new-code mode return false.
  if (!codesEditable() || codeRow < 0 || codeRow > kLastCodeSource - kFirstCodeSource) return false;
  return book_.SetProductCode(SelectedProduct(), kFirstCodeSource + codeRow, code);
}

std::string ProductsWindowModel::Heading() const {
  const store::TGoods2* p = book_.GetProduct(SelectedProduct());
  return p ? p->name + " product code:" : std::string();
}

std::vector<ProductCodeRow> ProductsWindowModel::CodeRows() const {
  const store::TGoods2* p = book_.GetProduct(SelectedProduct());
  std::vector<ProductCodeRow> out;
  for (int s = kFirstCodeSource; s <= kLastCodeSource; ++s)
    out.push_back({s, CodeSourceName(s), p ? p->alias[static_cast<size_t>(s)] : std::string()});
  return out;
}

std::string ProductsWindowModel::NewCodeLine() const {
  // For example, source 3 and code "RN-9" give "RegNow product code: RN-9".
  return CodeSourceName(source_) + " product code: " + code_;
}

void ProductsWindowModel::SetTypedName(const std::string& text) {
  typed_ = text;
  // The selection is cleared first, so text that matches no name leaves nothing selected while the
  // text is kept.
  selected_ = -1;
  const std::string wanted = util::LowerCase(text);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const store::TGoods2* p = book_.GetProduct(rows_[i]);
    // The first matching row wins when names repeat.
    if (p && util::LowerCase(p->name) == wanted) {
      selected_ = static_cast<int>(i);
      return;
    }
  }
}

}  // namespace vondrel::book
