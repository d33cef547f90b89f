#include "core/edition.h"

#include <string_view>

#include "core/registry.h"

namespace vondrel::core {

uint8_t ReadEdition() {
  // A hand-edited file may carry blanks or a carriage return around the value.
  const std::string value = ReadRegistry("Edition");
  std::string_view v = value;
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
  return v == "full" ? 0 : 1;
}

}  // namespace vondrel::core
