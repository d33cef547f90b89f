/*
 * Produces an order's Word or Excel documents. It picks a template folder (the selling company's
 * own sibling folder when it holds the template), reads the common and template parts into a
 * Package, and fills the main part's places with the order's values. It then writes the zip under
 * a name made from the document kind and the order. StoredDocumentPath and ExistingDocuments
 * locate kept documents in FileData. ProduceDocuments drives the menu command: it asks before
 * replacing a kept file and hands every result to a caller-supplied opener.
 */
#include "documents/order_documents.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "documents/document_table.h"
#include "documents/document_values.h"
#include "documents/ooxml_fill.h"
#include "documents/ooxml_package.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::documents {
namespace {

namespace fs = std::filesystem;

// "out" becomes "out/"; a string already ending in '/' is returned unchanged, and "" stays "" so
// it can still mean "use the default".
std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// A negative or out-of-range company index gives nullptr; later steps treat that as no seller (no
// company folder, empty seller name).
const store::TCompanys* Seller(const book::OrderBook& book, const store::TOrders& o) {
  const auto& companies = book.companies();
  if (o.companyIndex < 0 || static_cast<size_t>(o.companyIndex) >= companies.size()) return nullptr;
  return &companies[static_cast<size_t>(o.companyIndex)];
}

// Local modification date of a file as a day count; 0 when it is missing.
double FileDate(const std::string& path) {
  struct stat st{};
  // A missing or unreadable file gives 0 rather than failing.
  if (path.empty() || stat(path.c_str(), &st) != 0) return 0;
  std::tm t{};
  const std::time_t when = st.st_mtime;
  // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1 before encoding.
  localtime_r(&when, &t);
  return util::EncodeDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

// The template folder of `name` ("docx/nakladna/"): the company's own
// folder first, then the program's.
std::string TemplateFolder(const std::string& root, const store::TCompanys* seller, const std::string& sub) {
  std::error_code ec;
  if (seller && !seller->files.empty()) {
    // Trailing slashes are stripped so the company's name joins the folder name itself: root
    // "share/doc/" with files "Own" gives "share/docOwn/", a sibling of doc.
    std::string base = root;
    while (!base.empty() && base.back() == '/') base.pop_back();
    const std::string own = base + seller->files + "/";
    // The company folder is used only when it holds this template (e.g. "docx/schet/"); otherwise,
    // or when the check errors, the program's root serves.
    if (fs::is_directory(own + sub, ec)) return own;
  }
  return root;
}

// The client's name comes first. Without one, "first last" is used when both order fields are set,
// else the order's name field; the data fields are 1-based constants, hence the -1.
std::string DisplayName(const book::OrderBook& book, int32_t client, const store::TOrders& o) {
  const std::string name = book.clients().GetName(client, false);
  if (!name.empty()) return name;
  const std::string& first = o.data[store::kFirstName - 1];
  const std::string& last = o.data[store::kLastName - 1];
  return !first.empty() && !last.empty() ? first + " " + last : o.data[store::kName - 1];
}

DocumentResult Failed(std::string error) { return {false, {}, std::move(error)}; }

}  // namespace

// "/data" and "/data/" both give "/data/FileData/".
std::string FileDataFolder(const book::OrderBook& book) {
  return WithSlash(book.clients().mailStore().dataFolder) + "FileData/";
}

std::string StoredDocumentPath(const book::OrderBook& book, int32_t order, DocumentKind kind,
                               const std::string& outDir) {
  const store::TOrders* o = book.Get(order);
  if (!o || !IsStoredDocument(kind)) return {};
  // The file name is built with an empty last name and converted from CP1251 to UTF-8 for the file
  // system.
  return (outDir.empty() ? FileDataFolder(book) : WithSlash(outDir)) + util::Cp1251ToUtf8(DocumentFileName(kind, *o, {}));
}

std::vector<DocumentKind> ExistingDocuments(const book::OrderBook& book, int32_t order) {
  std::vector<DocumentKind> kinds;
  std::error_code ec;
  // Every kind is tried. Kinds that are not kept give "" and are skipped, and a file-system error
  // counts as the file being absent.
  for (int k = 0; k < kDocumentCount; ++k) {
    const std::string path = StoredDocumentPath(book, order, static_cast<DocumentKind>(k));
    if (!path.empty() && fs::is_regular_file(path, ec)) kinds.push_back(static_cast<DocumentKind>(k));
  }
  return kinds;
}

DocumentResult ProduceOrderDocument(const book::OrderBook& book, int32_t order, DocumentKind kind,
                                    const std::string& templateDir, const std::string& outDir) {
  // With no other folder, documents that are not kept also go to the output folder; the date is
  // now.
  return ProduceOrderDocumentOn(book, order, kind, templateDir, outDir, {}, util::Now());
}

DocumentResult ProduceOrderDocumentOn(const book::OrderBook& book, int32_t order, DocumentKind kind,
                                      const std::string& templateDir, const std::string& outDir,
                                      const std::string& otherDir, double today) {
  const store::TOrders* o = book.Get(order);
  // Both checks run before anything is read or written, so these failures leave no trace.
  if (!o) return Failed(util::chooseText(RU("Нет такого заказа"), "No such order"));
  const TDocumentD& entry = DocumentEntry(kind);
  if (entry.format == DocumentFormat::None)
    return Failed(util::chooseText(RU("Этот документ не создается"), "This document is not produced"));
  const store::TCompanys* seller = Seller(book, *o);
  const bool word = entry.format == DocumentFormat::Word;
  // The delivery blank's template depends on the order's delivery service; every other kind has a
  // fixed template name.
  const std::string templateName = kind == kDeliveryBlank ? DeliveryTemplate(o->deliveryService) : entry.templateName;
  const std::string sub = std::string(word ? "docx/" : "xlsx/") + templateName + "/";
  const std::string root = TemplateFolder(WithSlash(templateDir), seller, sub);

  Package package;
  // The common parts are read first and the template's own parts replace those of the same name;
  // the read's reason is appended to the message.
  if (util::Status s = ReadPackage(root + (word ? "docx/_common/" : "xlsx/_common/"), root + sub, package); !s)
    return Failed(util::WithReasonInLine(util::chooseText(RU("Нет шаблона документа"), "No document template"), s));
  // A missing main part is caught together with a failed fill below.
  PackagePart* main = package.Find(word ? "word/document.xml" : "xl/worksheets/sheet1.xml");

  const int32_t client = book.ClientOf(order);
  const book::ClientBook& clients = book.clients();
  const std::string dir = outDir.empty() ? FileDataFolder(book) : WithSlash(outDir);
  DocumentInput in;
  in.order = o;
  in.client = clients.Get(client);
  in.displayName = DisplayName(book, client, *o);
  in.sellerName = seller ? seller->name : std::string();
  in.lists = book.lists;
  in.goods = &book.goods().goods();
  in.today = today;
  // The day the stored invoice in the same output folder was last written, or 0 when none has been
  // written yet.
  in.invoiceDate = FileDate(StoredDocumentPath(book, order, kInvoice, dir));
  const DocumentPlaces places = DocumentValues(kind, in);
  // The main part is filled in place, so the Package written below carries the values; the path is
  // converted to CP1251 to match the message text.
  if (!main || !(word ? FillWordDocument(main->bytes, places) : FillSheet(main->bytes, places)))
    return Failed(util::chooseText(RU("Шаблон документа поврежден: "), "The document template is damaged: ") +
                  util::Utf8ToCp1251(root + sub));

  // The file name's last name falls back from the order's last name to the legal entity's name,
  // then to the display name.
  std::string lastName = o->data[store::kLastName - 1];
  if (lastName.empty()) lastName = LegalEntityOf(in.client).name;
  if (lastName.empty()) lastName = in.displayName;
  // Kept documents always go to the output folder; other documents go to `otherDir` only when it
  // is given.
  const std::string folder = IsStoredDocument(kind) || otherDir.empty() ? dir : WithSlash(otherDir);
  std::error_code ec;
  // The folder is created only after the template was read and filled, so failures above leave no
  // output folder; an error here surfaces as a failed write.
  fs::create_directories(folder, ec);
  DocumentResult r;
  r.path = folder + util::Cp1251ToUtf8(DocumentFileName(kind, *o, lastName));
  // WritePackage writes through a temporary file and a rename, so a failed write leaves no partial
  // document under this name.
  if (util::Status s = WritePackage(package, r.path); !s) {
    return Failed(util::WithReasonInLine(util::chooseText(RU("Документ не записан"), "The document was not written"), s));
  }
  r.ok = true;
  return r;
}

int ProduceDocuments(const book::OrderBook& book, int32_t order, const std::string& templateDir,
                     const std::string& tempDir, util::Ui& ui, const std::function<void(const std::string&)>& open) {
  const store::TOrders* o = book.Get(order);
  // An unknown order produces nothing and asks nothing.
  if (!o) return 0;
  int handed = 0;
  std::error_code ec;
  for (DocumentKind kind : RequestedDocuments(*o, book.lists)) {
    const std::string stored = StoredDocumentPath(book, order, kind);
    // The question is asked only when the kept file exists. "No" opens that file and counts it,
    // while "Yes" falls through to produce it again.
    if (!stored.empty() && fs::is_regular_file(stored, ec) &&
        !ui.MessageBoxYN(util::Utf8ToCp1251(fs::path(stored).filename().string()) + RU(" уже существует. Создать заново?"))) {
      if (open) open(stored);
      ++handed;
      continue;
    }
    // No output folder means kept documents go to FileData, while the others go to `tempDir`.
    const DocumentResult r = ProduceOrderDocumentOn(book, order, kind, templateDir, {}, tempDir, util::Now());
    if (!r.ok) {
      // A failure is reported on the status line and not counted, and the remaining documents are
      // still produced.
      ui.SetStatus(DocumentName(kind) + ": " + r.error);
      continue;
    }
    if (open) open(r.path);
    ++handed;
  }
  return handed;
}

}  // namespace vondrel::documents
