// The goods window (TFormGoods) without widgets: its own view engine showing
// mode 6, the row interaction of that list and the commands of its two modes,
// managing (from "Товары") and choosing (the picker of the order window, the
// money dialog and the price-list window). The Qt window
// (app/book/goods_window.h) lays out the widgets and plugs the goods dialog
// into the hooks. Interface thread.
#pragma once
#include <cstdint>
#include <functional>

#include "book/goods_book.h"
#include "book/goods_producer.h"
#include "store/data_file.h"
#include "util/ui.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

namespace vondrel::book {

enum class GoodsWindowMode { Managing, Choosing };

struct GoodsWindowHooks {
  // The goods dialog on `g` (the template, a copy to create from, or a copy
  // of the stored item); true on "Ok" with `g` replaced by its result.
  std::function<bool(store::TGoods& g)> editGood;
  // Choosing: a double-click on an item closes the window with "Ок".
  std::function<void()> closeWithOk;
};

class GoodsWindowModel {
 public:
  GoodsWindowModel(GoodsBook& book, store::ProgramData& data, util::Ui& ui);
  GoodsWindowModel(const GoodsWindowModel&) = delete;
  GoodsWindowModel& operator=(const GoodsWindowModel&) = delete;

  // Opens in `mode` on a surface of width x height: the lists rebuilt, the
  // column widths from `layout` (the main engine's mode 6), the last column
  // taking the rest. Choosing resets "в комплект".
  void Open(GoodsWindowMode mode, int width, int height, const views::TViewMode& layout);
  // The list surface is about to take a new width.
  void SurfaceWidthChanging(int width);

  // "Создать": with a current item and "Создать на основе выделенного?"
  // answered Yes the dialog starts from a copy of it, else from the
  // template; on "Ok" the item is stored with CreateGood and becomes the
  // cursor. Returns the new index, -1 when nothing was made.
  int32_t CreateGoods();
  // "Изменить": the current item in the dialog; on "Ok" it replaces the
  // stored one. False without a current item or on "Cancel".
  bool EditGoods();
  // "Удалить" and the Delete key: the generic delete of the marked rows.
  void DeleteGoods();
  // "Показать все".
  void SetShowAll(bool on);
  // A double-click on an item: "Изменить" when managing, "Ок" when choosing.
  void DoubleClickItem();
  // GetGoodNow: the goods item of the current row, -1 none.
  int32_t GetGoodNow() const;

  GoodsWindowMode mode() const { return mode_; }
  GoodsBook& book() { return book_; }
  // "в комплект": shown only when choosing, unchecked at every opening.
  bool kit = false;

  views::ViewEngine engine;
  class Rows : public views::ListInteraction {
   public:
    explicit Rows(GoodsWindowModel& owner) : owner_(owner) {}
    void DoubleClickDataS(views::ViewEngine& e, views::MouseButton button, views::Modifiers mods, int x,
                          int y) override;
    // The Delete key deletes only while managing.
    bool KeyDownDataS(views::ViewEngine& e, views::Key key, views::Modifiers mods) override;

   private:
    GoodsWindowModel& owner_;
  };
  Rows rows{*this};
  GoodsWindowHooks hooks;

 private:
  // The lists rebuilt and the view built again.
  void Rebuild();
  void Refresh();
  void SelectRecord(int32_t record);
  // The columns fitted to a list of `width` pixels.
  void FitToWidth(int width);
  // Scrolls so that the cursor's row is on the page, type headings counted.
  void FitCursor();

  GoodsBook& book_;
  util::Ui& ui_;
  GoodsProducer producer_;
  GoodsWindowMode mode_ = GoodsWindowMode::Managing;
};

}  // namespace vondrel::book
