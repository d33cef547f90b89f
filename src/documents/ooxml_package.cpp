/*
 * Moves OOXML packages between folders, zip archives and an in-memory list of named parts.
 * ReadPackage loads an optional common folder and then the template folder, a template file
 * replacing a common file of the same relative name in place; WritePackage builds the archive in a
 * memory buffer with "[Content_Types].xml" first and writes the file only once the archive is
 * complete; ReadZip loads every entry. On any failure each reader leaves the part list empty, and
 * a part over 32 MiB is refused.
 */
#include "documents/ooxml_package.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "util/files.h"

namespace vondrel::documents {
namespace {

namespace fs = std::filesystem;
// 32 MiB: the largest part read from a folder or an archive.
constexpr uint64_t kMaxPart = 32u << 20;
constexpr char kContentTypes[] = "[Content_Types].xml";

util::Status ZipFailure(const std::string& name, zip_error_t* e) {
  const std::string text = e ? zip_error_strerror(e) : "zip error";
  return util::Status::Named(name, text);
}

void AddFolder(const fs::path& root, Package& out, util::Status& status) {
  std::error_code ec;
  std::vector<fs::path> files;
  // Errors while walking end the loop and are reported below; only regular files become parts.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  if (ec) {
    status = util::Status::FromErrno(ec.value(), root.string());
    return;
  }
  // Sorting gives the parts a stable order whatever the directory walk returns.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    if (util::FileSize(f.string()) > static_cast<int64_t>(kMaxPart)) {
      status = util::Status::Named(f.string(), "too large");
      return;
    }
    // The name is relative to the folder with forward slashes, the form used for archive entry
    // names.
    PackagePart part{f.lexically_relative(root).generic_string(), {}};
    if (util::Status s = util::ReadTxtFile(f.string(), part.bytes); !s) {
      status = s;
      return;
    }
    // A part already present keeps its position and takes the new bytes.
    if (PackagePart* same = out.Find(part.name)) *same = std::move(part);
    else out.parts.push_back(std::move(part));
  }
}

}  // namespace

PackagePart* Package::Find(const std::string& name) {
  for (PackagePart& p : parts)
    if (p.name == name) return &p;
  return nullptr;
}

util::Status ReadPackage(const std::string& commonDir, const std::string& templateDir, Package& out) {
  out.parts.clear();
  std::error_code ec;
  // The template folder is required; the common folder is used only when present.
  if (!fs::is_directory(templateDir, ec)) return util::Status::FromErrno(ENOENT, templateDir);
  util::Status status;
  if (fs::is_directory(commonDir, ec)) AddFolder(commonDir, out, status);
  if (status) AddFolder(templateDir, out, status);
  // Nothing of a partly read package is returned.
  if (!status) out.parts.clear();
  return status;
}

util::Status WritePackage(const Package& package, const std::string& path) {
  zip_error_t error;
  zip_error_init(&error);
  // The archive is built into a memory buffer, so nothing is written at the path until every part
  // has been added and the archive closed.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) return ZipFailure(path, &error);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!zip) {
    zip_source_free(buffer);
    return ZipFailure(path, &error);
  }
  // Without this extra reference zip_close would free the buffer together with the archive.
  zip_source_keep(buffer);  // read back after zip_close
  std::vector<const PackagePart*> order;
  for (const PackagePart& p : package.parts) order.push_back(&p);
  // The content types part goes first; stable_partition keeps the other parts in their order.
  std::stable_partition(order.begin(), order.end(), [](const PackagePart* p) { return p->name == kContentTypes; });
  bool ok = true;
  for (const PackagePart* p : order) {
    // The buffer is not copied (freep 0): the package's bytes are read when zip_close writes the
    // archive, so the package must stay unchanged until then.
    zip_source_t* s = zip_source_buffer(zip, p->bytes.data(), p->bytes.size(), 0);
    if (!s || zip_file_add(zip, p->name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      // When zip_file_add fails the source still belongs to the caller and must be freed here.
      if (s) zip_source_free(s);
      ok = false;
      break;
    }
  }
  util::Status status;
  if (!ok) {
    status = ZipFailure(path, zip_get_error(zip));
    // zip_discard frees the archive without writing anything.
    zip_discard(zip);
  } else if (zip_close(zip) < 0) {
    status = ZipFailure(path, zip_get_error(zip));
    zip_discard(zip);
  }
  std::string bytes;
  if (status) {
    zip_stat_t st;
    zip_stat_init(&st);
    // After a successful close the buffer holds the finished archive; its size comes from stat,
    // then it is read back whole.
    if (zip_source_stat(buffer, &st) < 0 || zip_source_open(buffer) < 0) {
      status = ZipFailure(path, zip_source_error(buffer));
    } else {
      bytes.resize(static_cast<size_t>(st.size));
      const zip_int64_t n = zip_source_read(buffer, bytes.data(), bytes.size());
      if (n < 0 || static_cast<uint64_t>(n) != st.size) status = ZipFailure(path, zip_source_error(buffer));
      zip_source_close(buffer);
    }
  }
  // Releases the reference kept above, on success and failure alike.
  zip_source_free(buffer);
  if (!status) return status;
  return util::WriteTxtFile(path, bytes);
}

util::Status ReadZip(const std::string& path, Package& out) {
  out.parts.clear();
  int err = 0;
  // The code zip_open returns on failure is turned into a zip_error_t to get its text.
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, err);
    util::Status s = ZipFailure(path, &e);
    zip_error_fini(&e);
    return s;
  }
  // The guard closes the read-only archive on every return path.
  std::unique_ptr<zip_t, int (*)(zip_t*)> guard(zip, zip_close);
  auto damaged = [&] {
    out.parts.clear();
    return util::Status::Named(path, "damaged archive");
  };
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    // An entry must report its name and size, and the size may not exceed kMaxPart, before a
    // buffer of that size is allocated.
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(st.valid & ZIP_STAT_NAME) || st.size > kMaxPart)
      return damaged();
    PackagePart part{st.name, std::string(static_cast<size_t>(st.size), '\0')};
    zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    if (!f) return damaged();
    const zip_int64_t n = zip_fread(f, part.bytes.data(), part.bytes.size());
    zip_fclose(f);
    // A short or failed read counts as a damaged archive, like a failed stat or open.
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) return damaged();
    out.parts.push_back(std::move(part));
  }
  return {};
}

}  // namespace vondrel::documents
