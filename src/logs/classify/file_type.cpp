#include "logs/classify/file_type.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "logs/classify/classify_tables.h"

namespace vondrel::logs {
namespace {

bool Listed(const TExtensionData& list, std::string_view extension) {
  return std::find(list.extensions.begin(), list.extensions.end(), extension) != list.extensions.end();
}

// An extension of at most 8 bytes as one number and its length, so that it
// is compared with each listed one in one step instead of a memcmp each.
struct PackedExtension {
  uint64_t bytes = 0;
  size_t size = 0;
};

PackedExtension Pack(std::string_view e) {
  PackedExtension p;
  p.size = e.size();
  std::memcpy(&p.bytes, e.data(), std::min<size_t>(e.size(), 8));
  return p;
}

// The page and picture extensions of up to 8 bytes, packed; a longer listed
// one can only match a longer extension, which goes through Listed.
struct PackedLists {
  std::array<PackedExtension, 32> items;
  std::array<uint8_t, 32> types{};
  size_t count = 0;
  PackedLists() {
    for (const auto& [list, type] : {std::pair{&PageExtensions(), kFileTypePage},
                                     std::pair{&PictureExtensions(), kFileTypePicture}}) {
      for (std::string_view e : list->extensions) {
        if (e.size() > 8 || count == items.size()) continue;
        items[count] = Pack(e);
        types[count++] = type;
      }
    }
  }
};

uint8_t TypeOfExtension(std::string_view extension) {
  if (extension.size() > 8) {
    if (Listed(PageExtensions(), extension)) return kFileTypePage;
    if (Listed(PictureExtensions(), extension)) return kFileTypePicture;
    return kFileTypeOther;
  }
  static const PackedLists lists;
  const PackedExtension p = Pack(extension);
  // Pages come first in the lists: an extension in both is a page.
  for (size_t i = 0; i < lists.count; ++i)
    if (lists.items[i].bytes == p.bytes && lists.items[i].size == p.size) return lists.types[i];
  return kFileTypeOther;
}

std::string_view ExtensionOfRequest(std::string_view request) {
  if (size_t p = request.find(' '); p != std::string_view::npos) request.remove_prefix(p + 1);
  size_t cut = request.find('?');
  if (cut == std::string_view::npos) cut = request.find('%');
  if (cut == std::string_view::npos) cut = request.find(' ');
  request = request.substr(0, cut);
  if (request.size() < 3) return {};
  const size_t dot = request.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return request.substr(dot);
}

}  // namespace

FileTypeResult StrToFileType(std::string_view text, bool isExtension) {
  FileTypeResult r;
  r.extension = isExtension ? text : ExtensionOfRequest(text);
  if (r.extension.empty()) return r;
  r.type = TypeOfExtension(r.extension);
  return r;
}

}  // namespace vondrel::logs
