/*
 * Fills "%key%" places in template text in one left-to-right pass, and finds whether a given place
 * occurs.
 */
#include "documents/places.h"

namespace vondrel::documents {
namespace {

// Only ASCII letters and digits, so UTF-8 bytes and punctuation end a key.
bool KeyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

std::string FillPlaces(std::string_view text, const Places& first, const Places* second) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '%') {
      size_t j = i + 1;
      while (j < text.size() && KeyChar(text[j])) ++j;
      // A key needs at least one character and a closing '%'. "%%" and "50% off" are copied as
      // they are, and "%a%b%" replaces "%a%" and copies "b%".
      if (j > i + 1 && j < text.size() && text[j] == '%') {
        const std::string_view key = text.substr(i + 1, j - i - 1);
        // Values are not scanned again, so a value holding "%x%" stays literal; a key found in
        // neither map becomes nothing.
        if (auto it = first.find(key); it != first.end()) out += it->second;
        else if (second)
          if (auto it2 = second->find(key); it2 != second->end()) out += it2->second;
        i = j + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

bool HasPlace(std::string_view text, std::string_view key) {
  std::string needle = "%";
  needle += key;
  needle += '%';
  return text.find(needle) != std::string_view::npos;
}

}  // namespace vondrel::documents
