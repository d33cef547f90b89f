#include "logs/classify/file_type.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "logs/classify/classify_tables.h"

namespace vondrel::logs {
namespace {

bool Listed(const TExtensionData& list, std::string_view extension) {
  return std::find(list.extensions.begin(), list.extensions.end(), extension) != list.extensions.end();
}

// An extension of at most 8 bytes as one number, so that it is compared
// with each listed extension of its length in one step.
uint64_t Pack(std::string_view e) {
  uint64_t v = 0;
  for (size_t i = 0; i < e.size(); ++i) v |= uint64_t{static_cast<uint8_t>(e[i])} << (8 * i);
  return v;
}

// The page and picture extensions of up to 8 bytes, packed, by length, pages
// first (an extension in both lists is a page). A longer listed one can only
// match a longer extension, which goes through Listed.
struct PackedLists {
  std::array<std::vector<std::pair<uint64_t, uint8_t>>, 9> bySize;
  PackedLists() {
    for (const auto& [list, type] : {std::pair{&PageExtensions(), kFileTypePage},
                                     std::pair{&PictureExtensions(), kFileTypePicture}})
      for (std::string_view e : list->extensions)
        if (e.size() < bySize.size()) bySize[e.size()].emplace_back(Pack(e), type);
  }
};

uint8_t TypeOfExtension(std::string_view extension) {
  static const PackedLists lists;
  if (extension.size() >= lists.bySize.size()) {
    if (Listed(PageExtensions(), extension)) return kFileTypePage;
    if (Listed(PictureExtensions(), extension)) return kFileTypePicture;
    return kFileTypeOther;
  }
  const uint64_t packed = Pack(extension);
  for (const auto& [bytes, type] : lists.bySize[extension.size()])
    if (bytes == packed) return type;
  return kFileTypeOther;
}

// The path ends at the first '?', or without one at the first '%', or
// without either at the first space; the extension runs from its last '.'.
// One pass over the request instead of a search per character: it runs for
// every distinct request of every visitor.
std::string_view ExtensionOfRequest(std::string_view request) {
  if (size_t p = request.find(' '); p != std::string_view::npos) request.remove_prefix(p + 1);
  constexpr size_t kNone = std::string_view::npos;
  size_t cut = request.size(), dot = kNone;              // at the first '?' or the end
  size_t percent = kNone, dotBeforePercent = kNone;      // the first '%'
  size_t space = kNone, dotBeforeSpace = kNone;          // the first space
  for (size_t i = 0; i < request.size(); ++i) {
    const char c = request[i];
    if (c == '.') {
      dot = i;
    } else if (c == '?') {
      cut = i;
      break;
    } else if (c == '%') {
      if (percent == kNone) percent = i, dotBeforePercent = dot;
    } else if (c == ' ') {
      if (space == kNone) space = i, dotBeforeSpace = dot;
    }
  }
  if (cut == request.size() && percent != kNone) {
    cut = percent;
    dot = dotBeforePercent;
  } else if (cut == request.size() && space != kNone) {
    cut = space;
    dot = dotBeforeSpace;
  }
  if (cut < 3 || dot == kNone || dot == 0) return {};
  return request.substr(dot, cut - dot);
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
