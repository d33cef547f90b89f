// vondrel-cli price generate [--out DIR]: "Создать прайс" without the window.
#include <cstdio>

#include "cli/command.h"
#include "price/price_files.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "store/whole_file.h"
#include "util/cp1251.h"

namespace vondrel::cli {
namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] price generate [--out DIR]\n"
    "\n"
    "  Generates the price page with its order form from the price lists and the\n"
    "  template files named in the price-list window (page template, per-goods\n"
    "  blocks, object blocks) and writes it to the window's output file, or with\n"
    "  --out to that file's name (\"price.html\" when none is set) in folder DIR.\n"
    "  Relative paths are taken from the data folder. Prints the file written.\n";

// Returns the part after the last '/', or the whole text when there is none. "a/b/p.html" gives
// "p.html", and "dir/" gives "", which the caller replaces with "price.html".
std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Each argument after "generate" must be "--out" with a non-empty value. A later --out replaces an
// earlier one, and anything else is a usage error.
int Generate(const Command& c, util::Ui& ui) {
  std::string outFolder;
  for (size_t i = 1; i < c.args.size(); ++i) {
    if (c.args[i] == "--out" && i + 1 < c.args.size() && !c.args[i + 1].empty()) outFolder = c.args[++i];
    else return UsageError(c.args[i] == "--out" ? "--out needs a folder" : "unknown option \"" + c.args[i] + "\"", kUsage);
  }
  core::HeadlessData h(ui);
  if (!OpenData(h, c, false)) return kFailed;
  store::TPriceBook prices;
  store::WholeTables tables;
  tables.prices = &prices;
  store::WholeFileStore files(h.dataFolder(), ui, tables);
  // A load that reports failure but leaves the error state ok does not stop the run; only a real
  // error reason does.
  if (!files.LoadFileData2(store::kKindPrice) && !files.error(store::kKindPrice).ok())
    return Fail(files.error(store::kKindPrice).reason());
  std::vector<store::TGoods> goods;
  store::BlockStore goodsFile(store::kKindGood, h.dataFolder(), store::MakeTable(goods));
  // The goods load's result is not checked, so generation goes on with whatever goods were read.
  goodsFile.LoadFileData();
  std::string output;
  // With --out, the folder gets a trailing '/' and takes the stored output file's name. Left
  // empty, `output` lets GeneratePriceFiles choose the file itself.
  if (!outFolder.empty()) {
    if (outFolder.back() != '/') outFolder += '/';
    const std::string name = FileName(prices.outputPath);
    output = outFolder + (name.empty() ? "price.html" : name);
  }
  const price::PriceRun run = price::GeneratePriceFiles(prices, goods, h.dataFolder(), output);
  if (!run.ok) return Fail(run.error);
  std::printf("%s\n", run.output.c_str());
  return kDone;
}

}  // namespace

int PriceCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  // c.args[0] must be "generate"; Generate reads its options from index 1.
  if (c.args.empty() || c.args[0] != "generate") return UsageError("price needs generate", kUsage);
  return Generate(c, ui);
}

}  // namespace vondrel::cli
