// "Создать прайс" over the files: the three templates read from the paths of
// the Price file, the page generated and written to the output path. Any
// thread (the caller keeps the lists and goods still meanwhile).
#pragma once
#include <string>
#include <vector>

#include "store/records.h"

namespace vondrel::price {

// A path of the Price file: absolute as it is, else inside `dataFolder`
// (which ends with "/"); "" stays "".
std::string PricePath(const std::string& path, const std::string& dataFolder);

struct PriceRun {
  bool ok = false;
  std::string output;  // the file written
  std::string error;   // cp1251, when not ok
};
// Generates the page from book's templates (missing files read as empty)
// into `output`, or into book's output path when `output` is "". Fails
// without writing when no output path is set or a picture cannot be
// loaded, and when the file cannot be written (with the reason).
PriceRun GeneratePriceFiles(store::TPriceBook& book, const std::vector<store::TGoods>& goods,
                            const std::string& dataFolder, const std::string& output = {});

}  // namespace vondrel::price
