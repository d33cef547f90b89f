/*
 * Builds the price page in four stages. The object and goods block files are parsed first. Each
 * option list after the first is prepared next. Every enabled row of the first list then fills
 * each goods block, and the results are appended to that block's output. Finally each goods
 * block's placeholder in the page template is replaced by its accumulated output. The book is
 * changed along the way: page rows with an empty code get "%good%", and a book without lists gets
 * one empty list. The generation stops early, with an error, when a goods item's picture size
 * cannot be read.
 */
#include "price/price_page.h"

#include <cmath>
#include <cstdio>

#include "price/block_file.h"
#include "price/image_size.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "util/text.h"

namespace vondrel::price {
namespace {

// What a generation builds for one option list.
struct ListTexts {
  std::string select, typeSelect, datatotal, datavar, datavarType, datasend, datasendType;
};

// Negative or out-of-range indexes give nullptr; text rows carry a negative index.
const store::TGoods* Item(const std::vector<store::TGoods>& goods, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < goods.size() ? &goods[static_cast<size_t>(index)] : nullptr;
}

// The price the form offers: secondPrice when not 0, else price.
double OfferedPrice(const store::TGoods& g) { return g.secondPrice != 0 ? g.secondPrice : g.price; }

std::string Trim(std::string_view s) {
  // Bytes up to and including the space count as blanks; comparing as unsigned char keeps cp1251
  // letters at 0x80 and above.
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return std::string(s.substr(a, b - a));
}

bool Contains(const std::string& text, const std::string& placeholder) {
  return text.find("%" + placeholder + "%") != std::string::npos;
}

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct CodeLine {
  std::string tag, text;
};
// The code split at "<line>", trimmed, empty lines dropped; ">X>" in front
// gives the line the tag X.
std::vector<CodeLine> CodeLines(const std::string& code) {
  std::vector<CodeLine> lines;
  size_t at = 0;
  while (true) {
    const size_t next = code.find("<line>", at);
    CodeLine l;
    l.text = Trim(std::string_view(code).substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (l.text.size() >= 3 && l.text[0] == '>' && l.text[2] == '>') {
      l.tag = l.text.substr(1, 1);
      l.text = Trim(std::string_view(l.text).substr(3));
    }
    if (!l.text.empty()) lines.push_back(std::move(l));
    if (next == std::string::npos) break;
    // Six is the length of "<line>".
    at = next + 6;
  }
  return lines;
}

// Builds the texts of one option list. The select block is picked by whether the first row's item
// has variants, whether or not that row is enabled; the variant select is built from the plain
// "select" block, renamed to the list name plus "Type" and filled with the variants of the first
// enabled row's item.
ListTexts BuildList(const store::TPrices& list, const std::vector<store::TGoods>& goods,
                    const std::vector<PriceBlock>& objects) {
  ListTexts t;
  const store::TGoods* first = list.rows.empty() ? nullptr : Item(goods, list.rows[0].goodsIndex);
  t.select = BlockValue(objects, first && !first->variants.empty() ? "selectType" : "select");
  t.datatotal = BlockValue(objects, "datatotalselect");
  t.datavar = BlockValue(objects, "datavarselect");
  t.datavarType = BlockValue(objects, "datavarselectType");
  t.datasend = BlockValue(objects, "datasendselect");
  t.datasendType = BlockValue(objects, "datasendselectType");
  for (std::string* s : {&t.select, &t.datatotal, &t.datavar, &t.datavarType, &t.datasend, &t.datasendType})
    Replace(*s, "nameselect", list.name);
  std::string options;
  bool firstEnabled = true;
  for (const store::TStringPrice& row : list.rows) {
    if (!row.enabled) continue;
    const store::TGoods* item = Item(goods, row.goodsIndex);
    // Only the first enabled row can supply variants, because the flag is cleared after it even
    // when it has no item.
    if (firstEnabled && item && !item->variants.empty()) {
      t.typeSelect = ReplacePlaceholder(BlockValue(objects, "select"), "nameselect", list.name + "Type");
      Replace(t.typeSelect, "data", VariantOptions(item->variants));
    }
    firstEnabled = false;
    options += OptionOf(row, item);
  }
  Replace(t.select, "data", options);
  return t;
}

}  // namespace

std::string PriceText(double price) {
  // nearbyint follows the current rounding mode, so under the default mode 2.5 gives "2" and 3.5
  // gives "4".
  const double r = std::nearbyint(price);  // the default rounding: halves to even
  char buf[32];
  // Mapping the zero result to 0.0 keeps "-0" from ever being printed, for example for -0.4.
  std::snprintf(buf, sizeof buf, "%.0f", r == 0 ? 0.0 : r);
  return buf;
}

std::string WeightText(double weight) {
  // Rounded to hundredths: 1.5 gives 150 cents and "1.5", 0.05 gives "0.05", -1.25 gives "-1.25",
  // and -0.004 gives 0 cents and "0".
  const auto cents = static_cast<long long>(std::nearbyint(weight * 100));
  const long long whole = std::llabs(cents) / 100, part = std::llabs(cents) % 100;
  std::string s = (cents < 0 ? "-" : "") + std::to_string(whole);
  if (part != 0) {
    s += '.';
    s += static_cast<char>('0' + part / 10);
    // The second decimal is written only when it is not zero, so no trailing zero appears.
    if (part % 10 != 0) s += static_cast<char>('0' + part % 10);
  }
  return s;
}

std::string VariantOptions(const std::string& variants) {
  std::string out;
  size_t at = 0;
  // Splits on "|"; empty pieces such as those in "a||b" or after a trailing bar are skipped.
  while (at <= variants.size()) {
    const size_t bar = variants.find('|', at);
    const std::string v =
        util::DeleteSEChar(std::string_view(variants).substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (!v.empty()) out += "<option value=\"" + EscapeHtml(v) + "\">" + EscapeHtml(v) + "</option>\r";
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  return out;
}

// The option value packs price=weight=parsing name=row name (only with addName)=variants; for a
// text row it is "0=0=name==". Example: price 120, weight 0.5, parsing name "tea", addName off and
// no variants give "120=0.5=tea==".
std::string OptionOf(const store::TStringPrice& row, const store::TGoods* item) {
  const std::string price = item ? PriceText(OfferedPrice(*item)) : "0";
  const std::string name = EscapeHtml(row.name);
  std::string o = "<option value=\"" + price;
  if (!item) {
    o += "=0=" + name + "==";
  } else {
    o += "=" + WeightText(item->weight) + "=" + EscapeHtml(item->parsingName) + "=" + (row.addName ? name : "") + "=";
    if (!item->variants.empty()) o += EscapeHtml(item->variants);
  }
  o += "\">";
  // The label shows the price only when it is not "0", which also hides goods whose price rounds
  // to zero.
  o += price != "0" ? name + " (" + price + RU(" руб.)</option>") : name + "</option>";
  return o + "\r";
}

PricePage GeneratePricePage(store::TPriceBook& book, const std::vector<store::TGoods>& goods,
                            const PriceTemplates& templates, const std::string& baseFolder,
                            const ImageSizeFn& imageSize) {
  PricePage result;
  // Not const, because each goods block's output grows row by row.
  std::vector<PriceBlock> goodsBlocks = ReadBlocks(templates.goodsBlocks);
  const std::vector<PriceBlock> objects = ReadBlocks(templates.objectBlocks);

  // 2. The option lists.
  std::vector<ListTexts> lists(book.lists.size());
  // Without a "select" object block every list keeps empty texts, so its placeholders are filled
  // with "".
  if (FindBlock(objects, "select"))
    for (size_t l = 1; l < book.lists.size(); ++l) lists[l] = BuildList(book.lists[l], goods, objects);

  // 3. The page rows.
  if (book.lists.empty()) book.lists.emplace_back();
  // Kept across rows: a text row takes its item fields and picture from the last goods row above
  // it, or from none when no goods row came before.
  const store::TGoods* current = nullptr;
  const bool haveLine = FindBlock(objects, "line") != nullptr;
  for (store::TStringPrice& row : book.lists[0].rows) {
    if (!row.enabled) continue;
    const bool textRow = row.goodsIndex < 0;
    if (!textRow) current = Item(goods, row.goodsIndex);
    if (row.code.empty()) row.code = "%good%";
    std::string codeText, selectFree, total, vars, send, vars2, type2, typeSelect;
    double sum = 0;
    // Without a "line" object block the code, list and total texts all stay empty.
    if (haveLine) {
      for (const CodeLine& l : CodeLines(row.code))
        codeText += ReplacePlaceholder(BlockValue(objects, "line" + l.tag), "data", l.text);
      if (const PriceBlock* good = FindBlock(objects, "good")) Replace(codeText, "good", good->value);
      // This copy is taken before the list selects are spliced in and serves only the GoodSelect
      // block.
      selectFree = codeText;
      for (size_t l = 1; l < book.lists.size(); ++l) {
        const store::TPrices& list = book.lists[l];
        const ListTexts& t = lists[l];
        Replace(codeText, list.name, t.select);
        Replace(codeText, list.name + "Type", t.typeSelect);
        // Checked against the row's own code, not the expanded text, so a list placeholder that
        // arrives through a "line" or "good" block does not count here.
        if (!Contains(row.code, list.name)) continue;
        total += t.datatotal;
        vars += t.datavar;
        send += t.datasend;
        if (Contains(row.code, list.name + "Type")) {
          Replace(vars, "data", t.datavarType);
          Replace(send, "data", t.datasendType);
        }
        // Clears the "%data%" still left in the accumulated texts once the variant part has or has
        // not been inserted.
        Replace(vars, "data", "");
        Replace(send, "data", "");
        // Only the first enabled row of each referenced list adds to the kit price, and it adds
        // nothing when it has no item.
        for (const store::TStringPrice& r : list.rows) {
          if (!r.enabled) continue;
          if (const store::TGoods* item = Item(goods, r.goodsIndex)) sum += OfferedPrice(*item);
          break;
        }
      }
      // Only the literal "%Type%" in the code, together with a current item that has variants,
      // produces the second variant select.
      if (Contains(row.code, "Type") && current && !current->variants.empty()) {
        typeSelect = ReplacePlaceholder(BlockValue(objects, "selectType2"), "data", VariantOptions(current->variants));
        vars2 = BlockValue(objects, "datavarselectType2");
        type2 = BlockValue(objects, "datasendselectType2");
      }
      // The "%name%" inside the inserted snippet is filled later, when the piece's "%name%"
      // placeholder is replaced.
      Replace(selectFree, "Type", "', $%name%Type, '");
      total = ReplacePlaceholder(BlockValue(objects, row.kit ? "datatotalkit" : "datatotal"), "data", total);
      send = ReplacePlaceholder(BlockValue(objects, row.kit ? "datasendkit" : "datasend"), "data", send);
    }

    // 5. The small picture of the current item.
    int width = 0, height = 0;
    if (current) {
      std::string path = current->priceImage, reason;
      if (!path.empty() && path[0] != '/') path = baseFolder + path;
      const bool read = imageSize ? imageSize(path, width, height, reason) : ReadImageSize(path, width, height, reason);
      // The whole generation is abandoned; outputs gathered so far are lost, but the codes already
      // set in the book stay.
      if (!read) {
        result.error = util::chooseText(RU("Не удалось загрузить рисунок товара ") + current->name + ": ",
                                        "Cannot load the picture of the goods item " + current->name + ": ") +
                       util::Utf8ToCp1251(reason);
        return result;
      }
    }

    // 6. The goods blocks.
    static const store::TGoods kNone;
    // Rows without an item are filled from a default-constructed TGoods.
    const store::TGoods& item = current ? *current : kNone;
    const PriceBlock* lineHead = FindBlock(objects, "lineHead");
    for (PriceBlock& g : goodsBlocks) {
      // Text rows fill only the GoodMain block; with a "lineHead" object block they use it with
      // the row's code as its data.
      if (textRow && g.name != "GoodMain") continue;
      std::string piece = textRow && lineHead ? ReplacePlaceholder(lineHead->value, "data", row.code)
                                              : ReplacePlaceholder(g.value, "data",
                                                                   g.name == "GoodSelect" ? selectFree : codeText);
      const std::string description = EscapeHtml(row.description);
      // The replacements run one after another on the same piece, so placeholders brought in by an
      // earlier one are filled by a later one.
      Replace(piece, "good", description);
      Replace(piece, "dataprice", BlockValue(objects, row.kit ? "datapricekit" : "dataprice"));
      Replace(piece, "Type", typeSelect);
      Replace(piece, "datatotal", total);
      Replace(piece, "datavar", vars);
      Replace(piece, "datavar2", vars2);
      Replace(piece, "datasend", send);
      Replace(piece, "dataType", type2);
      Replace(piece, "name", EscapeHtml(item.parsingName + (row.kit ? "Kit" : "")));
      Replace(piece, "goodname", EscapeHtml(item.parsingName));
      Replace(piece, "imageS", EscapeHtml(FileName(item.priceImage)));
      Replace(piece, "imageSW", std::to_string(width));
      Replace(piece, "imageSH", std::to_string(height));
      Replace(piece, "imageB", EscapeHtml(FileName(item.bigImage)));
      Replace(piece, "link", EscapeHtml(item.link));
      std::string data = description;
      // When the piece writes a single-quoted echo, the apostrophes of the description are
      // backslash-escaped, so O'Neil becomes O\'Neil.
      if (piece.find("echo '") != std::string::npos) {
        std::string quoted;
        for (char c : data) quoted += c == '\'' ? std::string("\\'") : std::string(1, c);
        data = std::move(quoted);
      }
      Replace(piece, "gooddata", data);
      Replace(piece, "price", PriceText(item.price));
      // The base price here, not the offered second price, plus the first-row prices of the lists
      // that the code references.
      Replace(piece, "pricekit", PriceText(item.price + sum));
      Replace(piece, "weight", WeightText(item.weight));
      g.output += piece;
    }
  }

  // 4. The page template.
  result.page = templates.page;
  // Each goods block fills the placeholder with its own name; a block whose name is absent from
  // the page template is dropped.
  for (const PriceBlock& g : goodsBlocks) Replace(result.page, g.name, g.output);
  result.ok = true;
  return result;
}

}  // namespace vondrel::price
