/*
 * Converts a goods record into the texts and boxes the goods dialog edits, and converts them back.
 * The constructor fills `fields` from the record and presets `picker` from its type index. The
 * type buttons then edit the caller's type list and the picker together. `Result` starts from a
 * copy of the loaded record, so fields the dialog never shows carry over, and overwrites only the
 * edited ones with their parsed texts. `PictureFieldView` stands apart: it checks the path before
 * it asks the size callback.
 */
#include "book/goods_dialog_model.h"

#include <algorithm>
#include <sys/stat.h>

#include "util/convert.h"
#include "util/format.h"
#include "util/text.h"

namespace vondrel::book {
namespace {

// A number as the fields show it: no group spaces (so that it reads back),
// decimals only when it has some.
std::string FieldNumber(double value) {
  std::string text = util::FloatToStr2(-2, value);
  // Group spaces are stripped so that StrToFloatE in Result reads the text back; with a comma
  // separator, 1500.5 shows as "1500,50".
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  // An empty path is refused before stat is called. S_ISREG rejects directories, so a folder path
  // counts as missing.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

PictureView PictureFieldView(const std::string& path, const PictureSizeFn& size) {
  PictureView v;
  // A missing file returns the defaults (no preview, empty size) with only the colour set to red.
  if (!IsFile(path)) {
    v.textColour = kPictureMissingColour;
    return v;
  }
  v.shown = true;
  int width = 0, height = 0;
  // The size shows only when a callback is given and it succeeds; width 16 and height 8 give "16 x
  // 8". The colour stays 0 either way.
  if (size && size(path, width, height)) v.sizeText = std::to_string(width) + " x " + std::to_string(height);
  return v;
}

GoodsDialogModel::GoodsDialogModel(const store::TGoods& g, views::ColourList& types) : loaded_(g), types_(types) {
  GoodsDialogFields& f = fields;
  f.name = g.name;
  // The weight keeps FloatToStr2's own form. Result reads it through ParseNumber, which takes the
  // number out of text such as "2,25 кг".
  f.weight = util::FloatToStr2(2, g.weight);
  f.isService = g.isService != 0;
  f.stock = std::to_string(g.stock);
  f.price = FieldNumber(g.price);
  f.cost = FieldNumber(g.cost);
  f.country = g.originCountry;
  f.declaration = g.customsDeclaration;
  f.notes = g.notes;
  f.warning = g.warning;
  f.kit = g.kit;
  f.parsingName = g.parsingName;
  f.link = g.link;
  f.priceImage = g.priceImage;
  f.bigImage = g.bigImage;
  f.variants = g.variants;
  f.hidden = g.hidden != 0;
  std::string typeName;
  // A negative or out-of-range index leaves the name empty, so UpdateType presets the picker on
  // "Нет".
  if (g.typeIndex >= 0 && g.typeIndex < static_cast<int32_t>(types.size()))
    typeName = types[static_cast<size_t>(g.typeIndex)].name;
  picker = views::UpdateType(typeName, types_);
}

bool GoodsDialogModel::AddType(const views::EditValueFn& edit) {
  return views::AddColourEntry(types_, picker, views::GoodsTypeTexts(), edit);
}

bool GoodsDialogModel::ChangeType(const views::EditValueFn& edit) {
  return views::ChangeColourEntry(types_, picker, views::GoodsTypeTexts(), edit);
}

bool GoodsDialogModel::DeleteType(util::Ui& ui) {
  return views::DeleteColourEntry(types_, picker, views::GoodsTypeTexts(), ui);
}

store::TGoods GoodsDialogModel::Result() const {
  // Starting from the loaded copy keeps secondPrice, mainImage, alias and the other unedited
  // fields.
  store::TGoods g = loaded_;
  const GoodsDialogFields& f = fields;
  g.name = f.name;
  g.parsingName = f.parsingName;
  // StrToFloatE and StrToIntE give 0 for an unreadable text such as "abc".
  g.price = util::StrToFloatE(f.price);
  g.stock = util::StrToIntE(f.stock);
  g.cost = util::StrToFloatE(f.cost);
  g.weight = util::StrToFloatE(util::ParseNumber(f.weight, true));
  g.originCountry = f.country;
  g.customsDeclaration = f.declaration;
  g.notes = f.notes;
  g.kit = f.kit;
  g.warning = f.warning;
  g.isService = f.isService ? 1 : 0;
  g.link = f.link;
  g.priceImage = f.priceImage;
  g.bigImage = f.bigImage;
  g.variants = f.variants;
  // Picker entry 0 is "Нет" and stores -1. Any other entry is looked up by name in the current
  // list, so a type added during the dialog is found.
  g.typeIndex = picker.chosen == 0 ? -1 : views::GetType(picker.ChosenText(), types_);
  g.hidden = f.hidden ? 1 : 0;
  return g;
}

}  // namespace vondrel::book
