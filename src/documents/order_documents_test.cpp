/*
 * Checks producing order documents from the program's templates in data/doc: where kept files land
 * and how they are replaced, the company-folder override, and failures that write nothing. It also
 * covers ProduceDocuments asking before replacing a kept file, and a last test regenerates
 * data/doc with its script and compares every file.
 */
#include "documents/order_documents.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "book/test_orders.h"
#include "documents/ooxml_package.h"
#include "testing/run_program.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::documents {
namespace {

namespace fs = std::filesystem;

// The program's own templates in the source tree, used as the template root.
std::string Templates() { return std::string(VONDREL_SOURCE_DIR) + "/data/doc/"; }

class OrderDocumentsTest : public ::testing::Test {
 protected:
  // One stored order "A-1" for "Bob" with a single line "Disk" at 10. The data folder is the
  // temporary folder, so kept documents go to its FileData folder.
  void SetUp() override {
    book::OrderBook& b = *f.orders;
    b.StartOrder(-1, 0, -1, 46000);
    b.edited.data[store::kOrderNumber - 1] = "A-1";
    b.edited.data[store::kName - 1] = "Bob";
    b.AddLine(-1, 1);
    b.edited.lines[0].name = "Disk";
    b.edited.lines[0].unitPrice = 10;
    b.UpdateOrder();
    order = b.CreateOrder();
    ASSERT_GE(order, 0);
    f.tables->store.dataFolder = dir.path();
  }
  // A failed read is a non-fatal expectation; the result is then "" and later `find` checks fail
  // too.
  std::string DocumentXml(const std::string& path) {
    Package p;
    EXPECT_TRUE(ReadZip(path, p)) << path;
    const PackagePart* part = p.Find("word/document.xml");
    return part ? part->bytes : std::string();
  }

  testing::TempDir dir;
  // Initialised after `dir` because members are built in declaration order, so the folder already
  // exists.
  book::testing::OrderFolder f{dir.path()};
  int32_t order = -1;
};

TEST_F(OrderDocumentsTest, KeptInFileDataAndReplacedWholeWithNoTemporaryLeft) {
  const DocumentResult first = ProduceOrderDocument(*f.orders, order, kInvoice, Templates(), "");
  ASSERT_TRUE(first.ok) << first.error;
  // The kept name is the order number followed by the document's name.
  EXPECT_EQ(first.path, dir.path() + "FileData/A-1 счет.docx");
  EXPECT_EQ(StoredDocumentPath(*f.orders, order, kInvoice), first.path);
  EXPECT_EQ(ExistingDocuments(*f.orders, order), std::vector<DocumentKind>{kInvoice});

  // After changing the goods line, the new document must carry the new name, and FileData must
  // hold one file: no temporary file from the write is left.
  f.orders->Mutable(order)->lines[0].name = "Tape";
  const DocumentResult second = ProduceOrderDocument(*f.orders, order, kInvoice, Templates(), "");
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_NE(DocumentXml(second.path).find(">Tape<"), std::string::npos);
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir.path() + "FileData")) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1u);
}

TEST_F(OrderDocumentsTest, CompanyFolderTemplateWinsWhereItHasOne) {
  const std::string root = dir.file("share/doc/");
  fs::create_directories(root);
  // A full copy of the program's templates plus a sibling docOwn that holds only the invoice's
  // document part.
  fs::copy(Templates(), root, fs::copy_options::recursive);
  const std::string own = dir.file("share/docOwn/docx/schet/word/");
  fs::create_directories(own);
  testing::WriteAll(own + "document.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
                    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r>"
                    "<w:t>Own %number% %seller%</w:t></w:r></w:p></w:body></w:document>");
  // TemplateFolder turns "share/doc/" plus "Own" into "share/docOwn/" for templates that folder
  // holds.
  f.companies[0].files = "Own";
  const DocumentResult invoice = ProduceOrderDocument(*f.orders, order, kInvoice, root, dir.file("out"));
  ASSERT_TRUE(invoice.ok) << invoice.error;
  // %number% and %seller% are filled with the order number and the company's name from the
  // fixture.
  EXPECT_NE(DocumentXml(invoice.path).find(">Own A-1 Shop<"), std::string::npos);
  // The company folder has no waybill: the program's template serves.
  const DocumentResult waybill = ProduceOrderDocument(*f.orders, order, kWaybill, root, dir.file("out"));
  ASSERT_TRUE(waybill.ok) << waybill.error;
  // docOwn has no waybill template, so the text comes from the program's template.
  EXPECT_NE(DocumentXml(waybill.path).find(util::Cp1251ToUtf8(RU("Накладная № "))), std::string::npos);
}

TEST_F(OrderDocumentsTest, MissingTemplateOrOrderFailsAndWritesNothing) {
  // No template at all: the output folder must not even be created.
  const DocumentResult r = ProduceOrderDocument(*f.orders, order, kInvoice, dir.file("nowhere/"), dir.file("out"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(fs::exists(dir.file("out")));
  // An order index that does not exist fails, and so does the pickup request with the program's
  // templates.
  EXPECT_FALSE(ProduceOrderDocument(*f.orders, order + 5, kInvoice, Templates(), dir.file("out")).ok);
  EXPECT_FALSE(ProduceOrderDocument(*f.orders, order, kPickupRequest, Templates(), dir.file("out")).ok);
}

TEST_F(OrderDocumentsTest, CreateDocumentsAsksBeforeMakingAKeptOneAgain) {
  // Prepaid, first channel, own shipped order: waybill, blank, goods list, guarantee.
  testing::ScriptedUi ui;
  std::vector<std::string> opened;
  auto open = [&](const std::string& p) { opened.push_back(p); };
  // Four documents are handed over and none existed before, so no question is asked. The blank is
  // not kept, so it goes to tmp/.
  EXPECT_EQ(ProduceDocuments(*f.orders, order, Templates(), dir.file("tmp/"), ui, open), 4);
  ASSERT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened[0], dir.path() + "FileData/A-1 накладная.docx");
  EXPECT_EQ(opened[1], dir.file("tmp/") + "ООО-100%-Bob.docx");
  EXPECT_TRUE(ui.shown.empty());

  // Answers are consumed in the order the questions come: the waybill is asked first and the
  // guarantee last. Only these two are kept, so there are exactly two questions.
  ui.Answer(util::Answer::No);  // the waybill kept as it is
  ui.Answer(util::Answer::Yes);  // the guarantee card made again
  opened.clear();
  EXPECT_EQ(ProduceDocuments(*f.orders, order, Templates(), dir.file("tmp/"), ui, open), 4);
  ASSERT_EQ(ui.shown.size(), 2u);
  // ScriptedUi records each yes/no question with a "YN: " prefix.
  EXPECT_EQ(util::Cp1251ToUtf8(ui.shown[0]), "YN: A-1 накладная.docx уже существует. Создать заново?");
  EXPECT_EQ(util::Cp1251ToUtf8(ui.shown[1]), "YN: A-1 гарантийный талон.docx уже существует. Создать заново?");
  // Answering "No" hands over the existing kept path rather than a new file.
  EXPECT_EQ(opened[0], dir.path() + "FileData/A-1 накладная.docx");
}

}  // namespace
}  // namespace vondrel::documents

namespace vondrel::documents {
namespace {

// data/doc is what scripts/doc-templates writes: a change of one without
// the other shows here.
TEST(DocumentTemplates, MatchTheirGenerator) {
  // Runs the generator into a temporary folder. Every file it writes must equal data/doc's copy
  // byte for byte, and data/doc must hold no other files apart from .txt ones.
  testing::TempDir dir;
  const std::string source = VONDREL_SOURCE_DIR;
  const testing::ProgramRun run =
      testing::RunProgram("/usr/bin/python3", {source + "/scripts/doc-templates", dir.file("doc")});
  ASSERT_EQ(run.code, 0) << run.err;
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir.file("doc"))) {
    if (!e.is_regular_file()) continue;
    ++files;
    const std::string rel = fs::relative(e.path(), dir.file("doc")).string();
    EXPECT_EQ(testing::ReadAll(source + "/data/doc/" + rel), testing::ReadAll(e.path().string())) << rel;
  }
  size_t kept = 0;
  for (const auto& e : fs::recursive_directory_iterator(source + "/data/doc"))
    kept += e.is_regular_file() && e.path().extension() != ".txt" ? 1 : 0;
  EXPECT_EQ(files, kept);
}

}  // namespace
}  // namespace vondrel::documents
