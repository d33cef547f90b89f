// The goods window TFormGoods over book::GoodsWindowModel: the goods list
// (view mode 6) on a list surface with its scroll bar, "Создать",
// "Изменить", "Удалить", "Показать все", "в комплект", "Ок" and "Cancel".
// Opened modally for managing (menu N16 "Товары" and the tool button) or
// for choosing (the pickers of orders, purchases and the price list).
// Interface thread.
#pragma once
#include <QDialog>
#include <cstdint>

#include "book/goods_book.h"
#include "book/goods_window_model.h"
#include "store/data_file.h"
#include "util/ui.h"

class QCheckBox;
class QPushButton;
class QScrollBar;

namespace vondrel::app {

class ListSurface;

class TFormGoods : public QDialog {
  Q_OBJECT

 public:
  TFormGoods(book::GoodsBook& book, store::ProgramData& data, util::Ui& ui, book::GoodsWindowMode mode,
             QWidget* parent = nullptr);
  ~TFormGoods() override;

  book::GoodsWindowModel& model() { return model_; }
  ListSurface* surface() const { return list_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SyncScrollBar();

  store::ProgramData& data_;
  book::GoodsWindowModel model_;
  book::GoodsWindowMode mode_;
  ListSurface* list_ = nullptr;
  QScrollBar* scroll_ = nullptr;
  QCheckBox* kit_ = nullptr;
  bool opened_ = false;
};

// N16Click: the goods window for managing; returns when it is closed (the
// caller then rebuilds its own view).
void OpenGoodsWindow(QWidget* parent, book::GoodsBook& book, store::ProgramData& data, util::Ui& ui);
// The goods picker: the goods item current when "Ок" closed the window, -1
// when it was cancelled or no item was current. `kit` (may be null) gets
// the "в комплект" box.
int32_t PickGoods(QWidget* parent, book::GoodsBook& book, store::ProgramData& data, util::Ui& ui,
                  bool* kit = nullptr);

}  // namespace vondrel::app
