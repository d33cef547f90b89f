// The price-list window TUPrice over price::PriceWindowModel: the page list
// (upper grid) with the current row's description and code, the option
// lists (drop-down, "Создать", "Удалить") with the chosen list's rows
// (lower grid), the four paths of the price page and "Создать прайс".
// Opened modally by "Прайс" (menu and tool button). Interface thread.
#pragma once
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "book/goods_book.h"
#include "price/price_window_model.h"
#include "store/data_file.h"
#include "util/ui.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace vondrel::app {

class TUPrice : public QDialog {
  Q_OBJECT

 public:
  TUPrice(store::TPriceBook& prices, book::GoodsBook& goods, store::ProgramData& data, util::Ui& ui,
          std::string dataFolder, QWidget* parent = nullptr);

  price::PriceWindowModel& model() { return model_; }
  // The heading question ("Название раздела" / "Название:"); tests replace it.
  std::function<bool(std::string& heading)> askHeading;
  // The goods picker; returns the item or -1, `kit` the "в комплект" box.
  std::function<int32_t(bool& kit)> pickGoods;
  // Opens the generated page; empty: the desktop's default program.
  std::function<void(const std::string& path)> openFile;

  // "Создать прайс": true when the page was written (then opened).
  bool Button1Click();
  void UpdateGrid(price::PriceGrid grid);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddGood(price::PriceGrid grid, bool text);
  void FillLists();
  void FillTexts();
  QTableWidget* GridWidget(price::PriceGrid grid) const { return grids_[grid]; }

  store::TPriceBook& prices_;
  store::ProgramData& data_;
  util::Ui& ui_;
  std::string dataFolder_;
  price::PriceWindowModel model_;
  std::array<QTableWidget*, 2> grids_{};
  QPlainTextEdit* description_ = nullptr;
  QPlainTextEdit* code_ = nullptr;
  QComboBox* lists_ = nullptr;
  std::array<QLineEdit*, 4> paths_{};
  int pressedRow_ = -1;
  bool filling_ = false;
};

// N17Click: the window over the workspace's price lists and goods; a
// changed Price file is saved when it closes.
void OpenPriceWindow(QWidget* parent, store::TPriceBook& prices, book::GoodsBook& goods, store::ProgramData& data,
                     util::Ui& ui, const std::string& dataFolder, bool& changed);

}  // namespace vondrel::app
