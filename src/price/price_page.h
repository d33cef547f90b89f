// Generating the seller's price page with its order form ("Создать прайс")
// from the price lists, the goods and the three template texts. Pure apart
// from reading picture headers; interface thread (it changes the lists).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "store/records.h"

namespace vondrel::price {

// The texts of the template files (a missing file reads as "").
struct PriceTemplates {
  std::string page;         // "Исходник:"
  std::string goodsBlocks;  // "База на каждый товар:"
  std::string objectBlocks; // "База объектов:"
};

// The size of the picture at `path`; false with the reason when it cannot
// be read. Default: ReadImageSize.
using ImageSizeFn = std::function<bool(const std::string& path, int& width, int& height, std::string& reason)>;

struct PricePage {
  bool ok = false;
  std::string page;   // cp1251, the page template with the goods blocks filled
  std::string error;  // why not (a picture that cannot be loaded), cp1251
};

// Builds the page. Page rows with an empty code get "%good%" (kept in
// `book`). Texts taken from the lists and the goods (names, descriptions,
// variants, parsing names, links, picture names) are HTML-escaped; the
// template files and the rows' codes are the seller's HTML and go in as
// they are. Picture paths that are not absolute are taken from `baseFolder`.
// Fails, producing nothing, when the small picture of a goods item on the
// page cannot be read.
PricePage GeneratePricePage(store::TPriceBook& book, const std::vector<store::TGoods>& goods,
                            const PriceTemplates& templates, const std::string& baseFolder,
                            const ImageSizeFn& imageSize = {});

// The option of one option-list row (with its "\r"), the variant options
// of a variants text, a price as the form writes it (whole, halves to even)
// and a weight (two decimals at most, "." separator, shortest form).
std::string OptionOf(const store::TStringPrice& row, const store::TGoods* item);
std::string VariantOptions(const std::string& variants);
std::string PriceText(double price);
std::string WeightText(double weight);

}  // namespace vondrel::price
