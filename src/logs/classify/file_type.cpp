#include "logs/classify/file_type.h"

#include <algorithm>

#include "logs/classify/classify_tables.h"

namespace vondrel::logs {
namespace {

bool Listed(const TExtensionData& list, std::string_view extension) {
  return std::find(list.extensions.begin(), list.extensions.end(), extension) != list.extensions.end();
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
  if (Listed(PageExtensions(), r.extension)) {
    r.type = kFileTypePage;
  } else if (Listed(PictureExtensions(), r.extension)) {
    r.type = kFileTypePicture;
  }
  return r;
}

}  // namespace vondrel::logs
