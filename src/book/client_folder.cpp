/*
 * Turns a client's name into one safe path component, then into a folder path under the book's
 * client-folders root that no other client record already names. ClientFolderPath tries the name
 * first, then the first address, then "client N". It collects the folders of all other records,
 * with trailing slashes dropped, and appends " (2)", " (3)" and so on until the path is free.
 */
#include "book/client_folder.h"

#include <vector>

#include "book/client_book.h"
#include "mail/links.h"
#include "util/text.h"

namespace vondrel::book {
namespace {

bool Trimmable(char c) { return c == ' ' || c == '.'; }

// A lone "/" is kept, and "/r/Ann//" becomes "/r/Ann", so a stored folder with a trailing slash
// still blocks the bare path.
std::string WithoutTrailingSlash(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

}  // namespace

std::string SafeFolderName(std::string_view name) {
  std::string out = util::DeleteFileChar(name);
  for (char& c : out) {
    // The byte is read as unsigned so that bytes of 128 and up, as in non-ASCII names, are kept;
    // only 0-31 and DEL become '_'.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = '_';
  }
  // The name is cut before it is trimmed, so spaces or dots left at the cut end are still dropped.
  if (out.size() > kClientFolderNameMax) out.resize(kClientFolderNameMax);
  size_t b = 0, e = out.size();
  while (b < e && Trimmable(out[b])) ++b;
  while (e > b && Trimmable(out[e - 1])) --e;
  return out.substr(b, e - b);
}

// The root, then the client's name made safe; its first address or
// "client N" when the name gives nothing. A path that another client record
// (in use or freed) names as its folder gets " (2)", " (3)" ... appended.
std::string ClientFolderPath(const ClientBook& book, int32_t client) {
  const store::TUsers* u = book.Get(client);
  if (!u || book.clientFoldersRoot.empty()) return {};
  std::string root = book.clientFoldersRoot;
  if (root.back() != '/') root += '/';
  std::string name = SafeFolderName(u->data[store::kName - 1]);
  if (name.empty() && !u->emails.empty())
    name = SafeFolderName(mail::FormatLink(book.mailStore(), u->emails.front(),
                                           mail::kLinkAddressOnly));
  if (name.empty()) name = "client " + std::to_string(client);

  std::vector<std::string> taken;
  const auto& users = book.users();
  for (size_t i = 0; i < users.size(); ++i) {
    if (static_cast<int32_t>(i) != client && !users[i].folder.empty())
      taken.push_back(WithoutTrailingSlash(users[i].folder));
  }
  const auto isTaken = [&](const std::string& path) {
    for (const std::string& t : taken) {
      if (t == path) return true;
    }
    return false;
  };
  std::string path = root + name;
  for (int n = 2; isTaken(path); ++n) path = root + name + " (" + std::to_string(n) + ")";
  return path;
}

}  // namespace vondrel::book
