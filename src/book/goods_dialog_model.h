// The goods dialog (TFormAddGoods) without widgets: the item's fields as the
// dialog shows them, the goods-type picker with its add / change / delete
// steps, the state of the two picture fields and what "Ok" stores. The Qt
// dialog (app/book/goods_dialog.h) shows this model. Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "store/records.h"
#include "util/ui.h"
#include "views/colour_list.h"

namespace vondrel::book {

// The texts and boxes of the dialog, in the dialog's own order.
struct GoodsDialogFields {
  std::string name;         // "Название:"
  std::string weight;       // "Вес (кг):" two decimals
  bool isService = false;   // "Услуга"
  std::string stock;        // "Колличество:"
  std::string price;        // "Цена:"
  std::string cost;         // "Себестоимость:"
  std::string country;      // "Страна:"
  std::string declaration;  // "ГТД:"
  std::string notes;        // "Заметки:"
  std::string warning;      // "Предупреждение (будет в письме):"
  std::string kit;          // "Комплект поставки (будет в письме):"
  std::string parsingName;  // "Parsing Name:"
  std::string link;         // "Link:"
  std::string priceImage;   // "Price Image:"
  std::string bigImage;     // "Big Image:"
  std::string variants;     // the lower "Тип:"
  bool hidden = false;      // "Не показывать в товарах"
};

// A picture field: the preview and the size ("w x h") when the path names an
// existing file, the text then black; otherwise no preview, no size, red.
constexpr int32_t kPictureMissingColour = 0x0000FF;  // red (0x00BBGGRR)
struct PictureView {
  bool shown = false;
  std::string sizeText;
  int32_t textColour = 0;
};
// Reads the width and height of the picture at `path`; false when it cannot.
using PictureSizeFn = std::function<bool(const std::string& path, int& width, int& height)>;
PictureView PictureFieldView(const std::string& path, const PictureSizeFn& size);

class GoodsDialogModel {
 public:
  // Loads `g`; the picker is preset to its type ("Нет" when the index names
  // no entry). `types` is the goods-type list, edited in place by the type
  // buttons.
  GoodsDialogModel(const store::TGoods& g, views::ColourList& types);

  // "Добавить", "Изменить", "Удалить" beside the type drop-down; true when
  // the list changed (the picker is then refilled).
  bool AddType(const views::EditValueFn& edit);
  bool ChangeType(const views::EditValueFn& edit);
  bool DeleteType(util::Ui& ui);
  // The user chose entry `index` of the drop-down.
  void ChooseType(int index) { picker.Choose(index); }

  // "Ok": the item with the dialog's fields stored (unreadable numbers 0);
  // the fields no dialog edits are kept from the loaded item.
  store::TGoods Result() const;

  GoodsDialogFields fields;
  views::Picker picker;

 private:
  store::TGoods loaded_;
  views::ColourList& types_;
};

}  // namespace vondrel::book
