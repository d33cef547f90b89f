// Every document of an order, produced from the templates of data/doc and
// read back by two readers that share nothing with the writer: python-docx /
// openpyxl, and LibreOffice converting it to PDF, whose text pdftotext gives.
// LibreOffice is slow: one conversion of every document serves all tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "book/test_orders.h"
#include "documents/document_table.h"
#include "documents/ooxml_package.h"
#include "documents/order_documents.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "util/amount_words.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::documents {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using util::Cp1251ToUtf8;
using util::Utf8ToCp1251;

// Python script run once over every produced file. For each path it writes `<path>.reader.txt`
// next to it. A .docx gives its body paragraphs, then every table cell, walking into tables nested
// in cells. Any other file is read as a workbook and gives every non-empty cell value of every
// sheet. The parts are joined by newlines, which Flat later turns into single spaces.
constexpr char kReader[] = R"PY(
import sys, docx, openpyxl
def tables_text(tables):
    out = []
    for t in tables:
        for row in t.rows:
            for cell in row.cells:
                out.append(cell.text)
                out.extend(tables_text(cell.tables))
    return out
for path in sys.argv[1:]:
    if path.endswith('.docx'):
        d = docx.Document(path)
        parts = [p.text for p in d.paragraphs] + tables_text(d.tables)
    else:
        parts = []
        for ws in openpyxl.load_workbook(path).worksheets:
            for row in ws.iter_rows():
                parts.extend(str(c.value) for c in row if c.value is not None)
    with open(path + '.reader.txt', 'w', encoding='utf-8') as f:
        f.write('\n'.join(parts))
)PY";

// VONDREL_SOURCE_DIR is a compile-time definition, so the templates are read from the source tree
// the test was built from.
std::string TemplateRoot() { return std::string(VONDREL_SOURCE_DIR) + "/data/doc/"; }

// True when a "%key%" place is left in the text.
bool PlaceLeft(const std::string& s) {
  // A place counts only when at least one alphanumeric byte sits between two '%'. "%number%" is a
  // place; "10 %" and "100%-" are not, because a space or '-' follows the first '%'.
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') continue;
    size_t j = i + 1;
    while (j < s.size() && std::isalnum(static_cast<unsigned char>(s[j]))) ++j;
    // The closing '%' must exist before the end: a lone "%abc" at the end of the text is not a
    // place.
    if (j > i + 1 && j < s.size() && s[j] == '%') return true;
  }
  return false;
}

// Runs of white space as one space, none at the ends: readers break lines
// where they like.
std::string Flat(const std::string& s) {
  std::string out;
  // Worked example: "\n A-\n1017  x\n" becomes "A- 1017 x". The leading run adds nothing because
  // out is still empty, and the trailing single space is popped below.
  for (char c : s) {
    const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
    if (space) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Checks the execute permission of a fixed path; PATH is not searched, so a program installed
// elsewhere counts as missing.
bool HaveProgram(const char* path) { return access(path, X_OK) == 0; }

// What each document must show (UTF-8): its order number, the client as
// the document names it, each goods line, the total in words.
struct Expect {
  // The document to check; also the key into produced_.
  DocumentKind kind;
  // Whether the order number must appear.
  bool number;
  // The client text that must appear; nullptr skips the check.
  const char* client;
  // Whether both goods names must appear.
  bool lines;
  // Which amount in words must appear: "delivery", "goods" or "goodsCount" pick the delivery
  // price, the goods total or the goods total in count words; any other string picks the total
  // with delivery; nullptr skips the check.
  const char* words;
};

// The first line of the company data given to the client below, so the documents that name the
// entity show it.
constexpr char kEntity[] = "ООО Ромашка";
// The client's name as passed to AddClient, which the person-facing documents show.
constexpr char kPerson[] = "Анна Петрова";
// Goods 2 x 1 250,50 + 1 x 999; cash on delivery adds 10 % rounded to tens
// (350) and the delivery costs 350: 3 500 + 350 + 350 = 4 200 and some.
const Expect kExpected[] = {
    {kWaybill, true, kPerson, true, "total"},
    {kWaybillCompany, true, kEntity, true, "total"},
    {kTaxInvoice, true, kEntity, true, "total"},
    {kServiceAct, true, kEntity, true, "total"},
    {kServiceActContract, true, kEntity, false, "total"},
    {kInvoice, true, kEntity, true, "delivery"},  // cash on delivery: the invoice asks for the delivery only
    {kBankReceipt, true, kPerson, false, nullptr},
    {kEnvelopeToUs, false, kEntity, false, nullptr},
    {kEnvelopeFromUs, false, kEntity, false, nullptr},
    {kCourierAct, true, kPerson, false, "goodsCount"},
    {kDeliveryBlank, true, kPerson, false, nullptr},
    {kDeliveryBlankCash, true, kPerson, false, "goods"},
    {kGoodsList, true, nullptr, true, nullptr},
    {kGuarantee, true, kPerson, true, nullptr},
};

// Every static member is built once in SetUpTestSuite and only read by the tests, so the tests
// share one set of produced files, one reader run and one conversion.
class DocumentReaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testing::TempDir;
    // The ',' separator stays in force until TearDownTestSuite. Money is therefore written as "4
    // 200,00", which the cell test expects.
    separator_ = new util::ScopedDecimalSeparator(',');
    folder_ = new book::testing::OrderFolder(dir_->path());
    book::testing::OrderFolder& f = *folder_;
    const int32_t modem = f.AddGood(Utf8ToCp1251("Модем Волна-2"), 1250.5f, 800, 10);
    // A name holding '&', '<' and '>' checks that the writer escapes them: the readers must give
    // the name back as it is.
    const int32_t cable = f.AddGood(Utf8ToCp1251("Кабель & <разъем>"), 999, 500, 10);
    store::TGoods g = *f.goodsBook->Get(modem);
    // The origin country and customs declaration feed the "country" and "customs" line places that
    // DocumentValues fills from the goods book.
    g.originCountry = Utf8ToCp1251("Китай");
    g.customsDeclaration = "10130000/010125/0001";
    f.goodsBook->ReplaceGood(modem, g);
    const int32_t client = f.AddClient(Utf8ToCp1251(kPerson));
    store::TUsers& u = *f.clientBook->Mutable(client);
    // Fields are indexed by code - 1, since the store's field codes start at 1.
    u.data[store::kFirstName - 1] = Utf8ToCp1251("Анна");
    u.data[store::kLastName - 1] = Utf8ToCp1251("Петрова");
    u.data[store::kAddress - 1] = Utf8ToCp1251("ул. Советская, д. 5, кв. 12");
    u.data[store::kZip - 1] = "170000";
    // The company data is CRLF-separated lines that ParseCompanyData splits into name, phone, zip,
    // address, bank, tax number, OKPO and director. The C7 and P7 checks of the cell test pin this
    // order. The director line is split at '(' and ',' into name, title and authority.
    u.data[store::kCompanyData - 1] = Utf8ToCp1251(
        "ООО Ромашка\r\n+7 4822 000000\r\n170001\r\nг. Тверь, пр-т Ленина, д. 1, офис 14\r\nАО Банк, р/с 40702\r\n"
        "6901000000/690101001\r\n12345678\r\nИванов И.И. (Генеральный директор), Устава\r\n\r\n\r\n/%CompanyNumber%/0");
    f.companies[0].name = Utf8ToCp1251("ИП Сидоров");
    book::OrderBook& b = *f.orders;
    b.StartOrder(client, 0, -1, util::EncodeDate(2026, 12, 1));
    b.edited.data[store::kOrderNumber - 1] = "A-1017";
    // The second payment method is not the first, so DocumentLines adds the 10 % surcharge line.
    // The invoice and the bank receipt then ask for the delivery price only.
    b.edited.data[store::kPaymentMethod - 1] = b.lists.paymentMethods[1];
    b.edited.data[store::kPaymentChannel - 1] = b.lists.paymentChannels[0];
    b.edited.data[store::kWaybill - 1] = "WB-55";
    // Field 26 is what the service acts show as "agreement".
    b.edited.data[26] = Utf8ToCp1251("№ Д-7 от 01.12.26");
    // A delivery price of 0 or more adds the delivery line after the goods.
    b.edited.deliveryPrice = 350;
    b.edited.deliveryService = 1;
    b.AddLine(modem, 2);
    b.AddLine(cable, 1);
    // The serial shows as "(с/н: SN-0001)" under the modem's name in the legal-entity waybill.
    b.edited.lines[0].serial = "SN-0001";
    b.UpdateOrder();
    order_ = b.CreateOrder();
    f.clientBook->AddHistory(client, {util::EncodeDate(2026, 12, 1), -1, order_, "", "A-1017"});

    const std::string out = dir_->file("FileData/");
    for (const Expect& e : kExpected) {
      // Every kind in kExpected is produced, whatever RequestedDocuments would pick, with 17 Dec
      // 2026 as today's date.
      const DocumentResult r = ProduceOrderDocumentOn(b, order_, e.kind, TemplateRoot(), out, {}, util::EncodeDate(2026, 12, 17));
      // Failed results are kept too, so the first test can report their error.
      produced_[e.kind] = r;
    }
    // The delivery blank of each service, each in a folder of its own.
    for (uint8_t s = 2; s <= 5; ++s) {
      // The service is changed on the stored order and set back to 1 after the loop, so later
      // reads see the order as it was produced.
      b.Mutable(order_)->deliveryService = s;
      blanks_[s] = ProduceOrderDocumentOn(b, order_, kDeliveryBlank, TemplateRoot(), out + "service" + std::to_string(s),
                                          {}, util::EncodeDate(2026, 12, 17));
    }
    b.Mutable(order_)->deliveryService = 1;

    std::vector<std::string> files;
    for (const auto& [kind, r] : produced_)
      if (r.ok) files.push_back(r.path);
    for (const auto& [s, r] : blanks_)
      if (r.ok) files.push_back(r.path);
    testing::WriteAll(dir_->file("reader.py"), kReader);
    std::vector<std::string> args{dir_->file("reader.py")};
    args.insert(args.end(), files.begin(), files.end());
    // One interpreter run covers every file. Its exit code and stderr are kept for the tests to
    // assert on.
    python_ = new testing::ProgramRun(testing::RunProgram("/usr/bin/python3", args));

    // Without soffice, office_ stays null; the PDF test skips before reading it.
    if (!HaveProgram("/usr/bin/soffice")) return;
    // The -env:UserInstallation option gives LibreOffice a profile inside the temporary folder, so
    // the run uses a fresh profile of its own.
    std::vector<std::string> convert{"-env:UserInstallation=file://" + dir_->file("office"), "--headless",
                                     "--norestore", "--convert-to", "pdf", "--outdir", dir_->file("pdf")};
    // Waybills and blanks share names: LibreOffice, which names each PDF by
    // its input, gets copies named apart.
    fs::create_directories(dir_->file("convert"));
    std::error_code ec;
    // A copy that fails sets ec and leaves the file out of the conversion. The PDF test then
    // reports "no PDF" for that document.
    for (const auto& [kind, r] : produced_)
      if (r.ok && fs::copy_file(r.path, Copy("doc" + std::to_string(kind), r.path), ec)) convert.push_back(Copy("doc" + std::to_string(kind), r.path));
    for (const auto& [s, r] : blanks_)
      if (r.ok && fs::copy_file(r.path, Copy("service" + std::to_string(s), r.path), ec)) convert.push_back(Copy("service" + std::to_string(s), r.path));
    // A single soffice process converts all the copies; each PDF lands in pdf/ under its copy's
    // stem.
    office_ = new testing::ProgramRun(testing::RunProgram("/usr/bin/soffice", convert));
  }

  // Objects are deleted in the reverse order of creation: the order folder before the separator
  // and the temporary folder it lives in.
  static void TearDownTestSuite() {
    delete office_;
    delete python_;
    delete folder_;
    delete separator_;
    delete dir_;
    office_ = nullptr;
    python_ = nullptr;
  }

  // The copy of `path` that LibreOffice converts, named `stem`.
  static std::string Copy(const std::string& stem, const std::string& path) {
    // Example: Copy("doc1", ".../FileData/A-1017 накладная.xlsx") gives ".../convert/doc1.xlsx",
    // whose PDF is later read by PdfText("doc1").
    return dir_->file("convert/") + stem + fs::path(path).extension().string();
  }

  // The text of the PDF LibreOffice made of the copy named `stem`; "" when there is none.
  static std::string PdfText(const std::string& stem) {
    const std::string pdf = dir_->file("pdf/") + stem + ".pdf";
    if (!fs::exists(pdf)) return {};
    // "-" sends the text to stdout, which RunProgram captures.
    const testing::ProgramRun r = testing::RunProgram("/usr/bin/pdftotext", {"-enc", "UTF-8", pdf, "-"});
    // When VONDREL_DOCUMENT_PDFS names a folder, each PDF read is copied there to be looked at. A
    // failed copy is ignored through ec.
    if (const char* keep = std::getenv("VONDREL_DOCUMENT_PDFS")) {
      std::error_code ec;
      fs::copy_file(pdf, fs::path(keep) / fs::path(pdf).filename(), fs::copy_options::overwrite_existing, ec);
    }
    return r.out;
  }

  // The checks of one document on the text one reader gave.
  static void CheckText(const Expect& e, const std::string& text, const char* reader, bool pdf) {
    // Each failure below then names the reader and the document kind.
    SCOPED_TRACE(std::string(reader) + ", document " + std::to_string(e.kind));
    const std::string flat = Flat(text);
    // The totals are read back from the stored order, so the expected words use the same amounts
    // the writer used.
    const store::TOrders& o = *folder_->orders->Get(order_);
    // pdftotext joins a word hyphenated at a line end, "A-" + "1017" too.
    if (e.number)
      EXPECT_TRUE(flat.find("A-1017") != std::string::npos || (pdf && flat.find("A1017") != std::string::npos)) << flat;
    if (e.client) EXPECT_NE(flat.find(e.client), std::string::npos) << flat;
    if (e.lines)
      for (const char* line : {"Модем Волна-2", "Кабель & <разъем>"}) EXPECT_NE(flat.find(line), std::string::npos) << flat;
    if (e.words) {
      const std::string which = e.words;
      // The words come in cp1251 and are converted to UTF-8, then flattened like the text, so line
      // breaks and doubled spaces in either one don't matter.
      const std::string words =
          which == "delivery"     ? util::AmountToWords(true, o.deliveryPrice)
          : which == "goods"      ? util::AmountToWords(true, o.total)
          : which == "goodsCount" ? util::AmountToWords(false, o.total)
                                  : util::AmountToWords(true, o.totalWithDelivery);
      EXPECT_NE(flat.find(Flat(Cp1251ToUtf8(words))), std::string::npos) << Cp1251ToUtf8(words) << "\n" << flat;
    }
    // Run on every document: no template key may survive into the output.
    EXPECT_FALSE(PlaceLeft(flat)) << "a place left unfilled: " << flat;
  }

  static testing::TempDir* dir_;
  static util::ScopedDecimalSeparator* separator_;
  static book::testing::OrderFolder* folder_;
  static int32_t order_;
  // Keyed by document kind; one entry per kExpected row.
  static std::map<DocumentKind, DocumentResult> produced_;
  // Keyed by delivery service number, 2 to 5.
  static std::map<uint8_t, DocumentResult> blanks_;
  static testing::ProgramRun* python_;
  static testing::ProgramRun* office_;
};

testing::TempDir* DocumentReaders::dir_ = nullptr;
util::ScopedDecimalSeparator* DocumentReaders::separator_ = nullptr;
book::testing::OrderFolder* DocumentReaders::folder_ = nullptr;
// -1 until SetUpTestSuite creates the order.
int32_t DocumentReaders::order_ = -1;
std::map<DocumentKind, DocumentResult> DocumentReaders::produced_;
std::map<uint8_t, DocumentResult> DocumentReaders::blanks_;
testing::ProgramRun* DocumentReaders::python_ = nullptr;
testing::ProgramRun* DocumentReaders::office_ = nullptr;

TEST_F(DocumentReaders, EveryDocumentIsWrittenUnderItsNameAsAValidPackage) {
  // The two delivery blanks are named by the client's last name; every other name starts with the
  // order number.
  const std::map<DocumentKind, const char*> names = {
      {kWaybill, "A-1017 накладная.docx"},          {kWaybillCompany, "A-1017 накладная.xlsx"},
      {kTaxInvoice, "A-1017 счет-фактура.xlsx"},    {kServiceAct, "A-1017 акт.docx"},
      {kServiceActContract, "A-1017 акт по договору.docx"}, {kInvoice, "A-1017 счет.docx"},
      {kBankReceipt, "A-1017 сбербанк квитанция.docx"},     {kEnvelopeToUs, "A-1017 Конверт к нам.docx"},
      {kEnvelopeFromUs, "A-1017 Конверт от нас.docx"},      {kCourierAct, "A-1017 Акт СПСР (курьеру).docx"},
      {kDeliveryBlank, "ООО-100%-Петрова.docx"},            {kDeliveryBlankCash, "ООО-Курьеру-Петрова.docx"},
      {kGoodsList, "A-1017 Список товаров.docx"},           {kGuarantee, "A-1017 гарантийный талон.docx"},
  };
  for (const auto& [kind, r] : produced_) {
    ASSERT_TRUE(r.ok) << kind << ": " << Cp1251ToUtf8(r.error);
    EXPECT_EQ(fs::path(r.path).filename().string(), names.at(kind));
    EXPECT_EQ(fs::path(r.path).parent_path(), fs::path(dir_->file("FileData")));
    Package p;
    ASSERT_TRUE(ReadZip(r.path, p)) << r.path;
    // The package check expects "[Content_Types].xml" as the first part of the zip.
    EXPECT_EQ(p.parts.front().name, "[Content_Types].xml");
    EXPECT_NE(p.Find(DocumentEntry(kind).format == DocumentFormat::Sheet ? "xl/worksheets/sheet1.xml" : "word/document.xml"),
              nullptr);
  }
  for (const auto& [s, r] : blanks_) EXPECT_TRUE(r.ok) << int(s) << ": " << Cp1251ToUtf8(r.error);
  // Nothing but the documents in the output folder: the temporary files went.
  size_t files = 0;
  // The counting skips the ".reader.txt" files the Python reader wrote. The service folders are
  // directories, so they are not counted either. Only the 14 documents may remain.
  for (const auto& entry : fs::directory_iterator(dir_->file("FileData")))
    files += entry.is_regular_file() && entry.path().extension() != ".txt" ? 1 : 0;
  EXPECT_EQ(files, produced_.size());
}

TEST_F(DocumentReaders, PythonReadersFindTheOrderClientLinesAndWords) {
  ASSERT_EQ(python_->code, 0) << python_->err;
  for (const Expect& e : kExpected) CheckText(e, ReadAll(produced_.at(e.kind).path + ".reader.txt"), "python", false);
  // Indexed by service number; 0 and 1 are never produced here, so their entries are empty.
  const char* blankNames[] = {"", "", "Бланк доставки EMS", "Бланк доставки PonyExpress", "Регион-Курьер", "Почта России"};
  for (const auto& [s, r] : blanks_) {
    const std::string text = Flat(ReadAll(r.path + ".reader.txt"));
    EXPECT_NE(text.find(kPerson), std::string::npos) << text;
    // The service's own title proves that the template chosen by DeliveryTemplate for that service
    // was used.
    EXPECT_NE(text.find(blankNames[s]), std::string::npos) << text;
  }
}

TEST_F(DocumentReaders, LibreOfficePdfHoldsTheOrderClientLinesAndWords) {
  // A missing LibreOffice skips this test, but a missing pdftotext fails it.
  if (!HaveProgram("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/setup installs it";
  ASSERT_TRUE(HaveProgram("/usr/bin/pdftotext")) << "pdftotext (poppler-utils) is missing";
  ASSERT_EQ(office_->code, 0) << office_->err;
  for (const Expect& e : kExpected) {
    // The stem "doc" + kind matches the copy names chosen in SetUpTestSuite.
    const std::string text = PdfText("doc" + std::to_string(e.kind));
    ASSERT_FALSE(text.empty()) << "no PDF of document " << e.kind << "\n" << office_->out << office_->err;
    CheckText(e, text, "LibreOffice", true);
  }
  // The PDFs of the blanks are checked for the client's name only.
  for (const auto& [s, r] : blanks_) EXPECT_NE(Flat(PdfText("service" + std::to_string(s))).find(kPerson), std::string::npos) << int(s);
}

// Reads single cells of the legal-entity waybill with openpyxl: goods in rows 19 and 20, the
// surcharge in row 21, delivery in row 22, the total in row 23.
TEST_F(DocumentReaders, SheetValuesSitInTheirCells) {
  ASSERT_EQ(python_->code, 0) << python_->err;
  // The legal-entity waybill: number (13, 7), goods from row 19, the total
  // row after the three lines.
  testing::WriteAll(dir_->file("cells.py"), R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for ref in ('G13', 'I13', 'B19', 'K19', 'B21', 'B22', 'P23', 'C7', 'P7'):
    print(ref, ws[ref].value)
)PY");
  const testing::ProgramRun r =
      testing::RunProgram("/usr/bin/python3", {dir_->file("cells.py"), produced_.at(kWaybillCompany).path});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("G13 A-1017\n"), std::string::npos) << r.out;
  // I13 is today's date in dd.mm.yy: 17 Dec 2026 gives 17.12.26.
  EXPECT_NE(r.out.find("I13 17.12.26\n"), std::string::npos) << r.out;
  // This waybill calls Lines with the serial in the name, so the serial follows on a line of its
  // own in the same cell.
  EXPECT_NE(r.out.find("B19 Модем Волна-2\n(с/н: SN-0001)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("K19 2\n"), std::string::npos) << r.out;
  // The surcharge line is present because the payment method is not the first.
  EXPECT_NE(r.out.find("B21 + 10% за оплату курьеру наличными при получении\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("B22 Возмещение доставки (Тверь)\n"), std::string::npos) << r.out;
  // 2 × 1 250,50 + 999 = 3 500, plus the 350 surcharge and 350 delivery. It is written with two
  // decimals and the ',' separator set for the suite.
  EXPECT_NE(r.out.find("P23 4 200,00\n"), std::string::npos) << r.out;
  // C7 is the consignee DocumentValues builds: name, zip, address, ", тел. " with the phone, then
  // the bank on the next line.
  EXPECT_NE(r.out.find("C7 ООО Ромашка, 170001, г. Тверь, пр-т Ленина, д. 1, офис 14, тел. +7 4822 000000\nАО Банк"),
            std::string::npos)
      << r.out;
  // P7 is the OKPO line of the company data.
  EXPECT_NE(r.out.find("P7 12345678\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vondrel::documents
