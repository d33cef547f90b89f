/*
 * Resolves the template and output paths of a price book against the data folder, loads the three
 * template texts, generates the page and writes it. Every failure is returned as cp1251 text in
 * PriceRun.error, and the output file is touched only after generation has succeeded.
 */
#include "price/price_files.h"

#include "price/price_page.h"
#include "util/cp1251.h"
#include "util/files.h"
#include "util/lang.h"

namespace vondrel::price {

std::string PricePath(const std::string& path, const std::string& dataFolder) {
  // The data folder is joined without a separator, so it must end with "/": "tpl/page.htm" inside
  // "/data/" gives "/data/tpl/page.htm".
  if (path.empty() || path[0] == '/') return path;
  return dataFolder + path;
}

PriceRun GeneratePriceFiles(store::TPriceBook& book, const std::vector<store::TGoods>& goods,
                            const std::string& dataFolder, const std::string& output) {
  PriceRun run;
  // An output given by the caller is used exactly as given, not resolved against the data folder.
  run.output = output.empty() ? PricePath(book.outputPath, dataFolder) : output;
  if (run.output.empty()) {
    run.error = util::chooseText(RU("Не задан файл создаваемого прайса."), "No output file is set for the price page.");
    return run;
  }
  PriceTemplates t;
  t.page = util::LoadTxtFile(PricePath(book.templatePath, dataFolder));
  t.goodsBlocks = util::LoadTxtFile(PricePath(book.goodsBlocksPath, dataFolder));
  t.objectBlocks = util::LoadTxtFile(PricePath(book.objectBlocksPath, dataFolder));
  // No picture reader is passed, so ReadImageSize is used, with the data folder as the base for
  // relative picture paths.
  const PricePage page = GeneratePricePage(book, goods, t, dataFolder);
  if (!page.ok) {
    run.error = page.error;
    return run;
  }
  // Reached only after a successful generation, so a picture that cannot be loaded leaves any
  // existing output file as it was.
  if (const util::Status s = util::WriteTxtFile(run.output, page.page); !s) {
    run.error = util::WithReasonInLine(util::chooseText(RU("Прайс не записан"), "The price page was not written"), s);
    return run;
  }
  run.ok = true;
  return run;
}

}  // namespace vondrel::price
