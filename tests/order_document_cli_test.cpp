// "vondrel-cli order document": an order made through the real program gets
// its invoice and its menu set of documents written from the templates the
// build puts beside the program; python-docx reads the invoice back.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "core/headless.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "testing/run_program.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "views/colour_list.h"

namespace vondrel {
namespace {

namespace fs = std::filesystem;

TEST(OrderDocumentCliTest, InvoiceAndMenuSetWrittenAndReadable) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  testing::TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  // Each call puts "--data <folder>" before its arguments.
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", data});
    return testing::RunProgram(cli, args);
  };
  // Goods index 0, "Disk", costs 1000.
  ASSERT_EQ(run({"goods", "add", "--name", "Disk", "--price", "1000"}).code, 0);
  {
    // The client, index 0, is written straight into the User record file, with name and city in
    // Windows-1251.
    std::vector<store::TUsers> users(1);
    store::BlockStore file(store::kKindUser, data + "/", store::MakeTable(users));
    util::NullUi nul;
    ASSERT_TRUE(file.Open(nul));
    users[0].inUse = 1;
    users[0].data[store::kName - 1] = util::Utf8ToCp1251("Иван Петров");
    users[0].data[store::kCity - 1] = util::Utf8ToCp1251("Тверь");
    file.SaveFileData(0);
    file.Close();
    testing::ScriptedUi ui;
    // The Data file is opened for writing to add company "Shop" with counter 6 and prefix "D-", so
    // the next order is numbered D-7.
    core::HeadlessData h(ui);
    core::HeadlessOptions o;
    o.dataFolder = data;
    o.write = true;
    ASSERT_EQ(h.Open(o), "");
    store::TCompanys shop;
    shop.inUse = 1;
    shop.name = "Shop";
    shop.orderNumber = store::TNumber{0, 6, "D-", "", ""};
    h.data.companies = {shop};
    h.data.colourLists = views::DefaultColourLists();
    ASSERT_TRUE(h.Save());
  }
  // Three Disks plus a delivery cost of 200 give the order index 0 and number D-7.
  testing::ProgramRun r = run({"order", "add", "--client", "0", "--goods", "0:3", "--delivery", "1:200"});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_EQ(r.out, "0\tD-7\n");

  r = run({"order", "document", "0", "invoice"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The invoice is written into FileData inside the data folder, named after the order number, and
  // its path is printed.
  const std::string invoice = data + "/FileData/D-7 счет.docx";
  EXPECT_EQ(r.out, invoice + "\n");
  // The script prints the text of each paragraph of the document, one per line, so the output can
  // be searched.
  testing::WriteAll(dir.file("read.py"),
                    "import sys, docx\n"
                    "d = docx.Document(sys.argv[1])\n"
                    "print('\\n'.join(p.text for p in d.paragraphs))\n");
  const testing::ProgramRun text = testing::RunProgram("/usr/bin/python3", {dir.file("read.py"), invoice});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_NE(text.out.find("D-7"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Иван Петров"), std::string::npos) << text.out;
  // 3 × 1000 + 200 for delivery = 3200, written out in words.
  EXPECT_NE(text.out.find("Три тысячи двести руб. 00 коп."), std::string::npos) << text.out;

  // "menu": prepaid, first channel, own shipped order: waybill, delivery
  // blank, goods list and guarantee card, into the folder given.
  r = run({"order", "document", "0", "menu", "--out", dir.file("out")});
  ASSERT_EQ(r.code, 0) << r.err;
  // The menu set is four documents, one printed line per file written.
  EXPECT_EQ(testing::CountOccurrences(r.out, "\n"), 4u) << r.out;
  for (const char* name : {"D-7 накладная.docx", "ООО-100%-Иван Петров.docx", "D-7 Список товаров.docx",
                           "D-7 гарантийный талон.docx"})
    EXPECT_TRUE(fs::exists(dir.file("out/") + name)) << name << "\n" << r.out;

  // Each of these exits with 2: no document type, an order index that is not a number, "12" and
  // "letter" as document types, and --out with no folder after it.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"order", "document", "0"},
                                              {"order", "document", "x", "invoice"},
                                              {"order", "document", "0", "12"},
                                              {"order", "document", "0", "letter"},
                                              {"order", "document", "0", "invoice", "--out"}})
    EXPECT_EQ(run(bad).code, 2) << bad.back();
  // A well-formed request for order 3, which does not exist, fails with 1.
  EXPECT_EQ(run({"order", "document", "3", "invoice"}).code, 1);
}

}  // namespace
}  // namespace vondrel
