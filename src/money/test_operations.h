// Money operations as the tests of the money module build them.
#pragma once
#include <cstdint>
#include <string>

#include "money/money_book.h"

namespace vondrel::money::test {

inline store::TMoneys Op(uint8_t type, double date, float amount, const std::string& name = "x",
                         int32_t category = -1) {
  store::TMoneys op = NewMoney(type, date);
  op.amount = amount;
  op.name = name;
  op.categoryIndex = category;
  return op;
}

}  // namespace vondrel::money::test
