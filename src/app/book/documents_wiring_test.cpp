// The document commands of a full-edition main window: "Создать документы"
// on the current order writes its documents and hands each file to the
// desktop, asking before a kept one is made again; "Открыть документы"
// lists the kept ones. The desktop's "open" is caught by a URL handler, so
// nothing is opened for real.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "app/shell/main_window.h"
#include "app/shell/main_window_fixture_test.h"
#include "core/registry.h"
#include "documents/order_documents.h"
#include "testing/run_program.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

namespace fs = std::filesystem;

// Records the files the desktop was asked to open.
class OpenedFiles : public QObject {
  Q_OBJECT
 public:
  std::vector<std::string> paths;
 public slots:
  void open(const QUrl& url) { paths.push_back(url.toLocalFile().toStdString()); }
};

class DocumentsWiringTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(core::WriteRegistry("Edition", "full"));
    QDesktopServices::setUrlHandler("file", &opened, "open");
  }
  void TearDown() override {
    QDesktopServices::unsetUrlHandler("file");
    util::logEdition = 1;
    MainWindowTest::TearDown();
  }
  OpenedFiles opened;
};

std::string Name(const std::string& path) { return fs::path(path).filename().string(); }

TEST_F(DocumentsWiringTest, CreateDocumentsWritesOpensAndAsksBeforeMakingAgain) {
  const std::string templates = testing::BesideTests("doc");
  ASSERT_FALSE(templates.empty()) << "the build copies data/doc beside the programs";
  std::error_code ec;
  fs::copy(templates, env.programFolder + "doc", fs::copy_options::recursive, ec);
  ASSERT_FALSE(ec) << ec.message();

  TForm1 form(ui, env);
  ASSERT_TRUE(form.FormCreate());
  form.ShowForm();
  QApplication::processEvents();
  core::Workspace& ws = form.workspace();
  views::ViewEngine& e = form.engine();
  ws.orderBook.edited = book::NewOrder(ws.orderBook.lists);
  ws.orderBook.edited.source = book::kOwnShipped;
  ws.orderBook.edited.data[store::kName - 1] = "Bob";
  ws.orderBook.edited.data[store::kOrderNumber - 1] = "W-1";
  ws.orderBook.AddLine(-1, 2);
  ws.orderBook.edited.lines[0].name = "Disk";
  ws.orderBook.edited.lines[0].unitPrice = 100;
  ws.orderBook.edited.deliveryPrice = -1;
  ws.orderBook.UpdateOrder();
  const int32_t order = ws.orderBook.CreateOrder();
  ASSERT_GE(order, 0);
  form.findChild<QAction*>("OrdersView1")->trigger();
  ASSERT_EQ(e.currentMode, views::kModeOrders);
  e.modes[views::kModeOrders].currentItem = 1;

  views::MenuEntry create;
  create.tag = 20;
  ASSERT_TRUE(form.rowInteraction().MenuButtonClick(e, create));
  // Prepaid, first channel: waybill, delivery blank, goods list, guarantee card.
  ASSERT_EQ(opened.paths.size(), 4u);
  EXPECT_EQ(Name(opened.paths[0]), "W-1 накладная.docx");
  EXPECT_EQ(opened.paths[0], ws.DataPath("FileData/W-1 накладная.docx"));
  EXPECT_EQ(Name(opened.paths[3]), "W-1 гарантийный талон.docx");
  // The goods list is not kept: it goes to the temporary folder.
  EXPECT_EQ(opened.paths[2], ws.folders[core::tempFolder] + "W-1 Список товаров.docx");
  for (const std::string& p : opened.paths) EXPECT_TRUE(fs::is_regular_file(p)) << p;

  // Again: the two kept documents are asked about; "No" opens them as they are.
  std::vector<QString> asked;
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&asked] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      asked.push_back(box->text());
      box->button(QMessageBox::No)->click();
    }
  });
  const auto written = fs::last_write_time(opened.paths[0]);
  opened.paths.clear();
  answer.start();
  ASSERT_TRUE(form.rowInteraction().MenuButtonClick(e, create));
  answer.stop();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], QString::fromUtf8("W-1 накладная.docx уже существует. Создать заново?"));
  EXPECT_EQ(opened.paths.size(), 4u);
  EXPECT_EQ(fs::last_write_time(ws.DataPath("FileData/W-1 накладная.docx")), written);

  // "Открыть документы": the kept documents of the current order.
  auto* menu = form.findChild<QMenu*>("N42Menu");
  ASSERT_NE(menu, nullptr);
  Q_EMIT menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf8("Накладная"));
  EXPECT_EQ(menu->actions()[1]->text(), QString::fromUtf8("Гарантия"));
  opened.paths.clear();
  menu->actions()[1]->trigger();
  ASSERT_EQ(opened.paths.size(), 1u);
  EXPECT_EQ(Name(opened.paths[0]), "W-1 гарантийный талон.docx");
  EXPECT_TRUE(form.findChild<QAction*>("N42")->isEnabled());
  form.close();
}

}  // namespace
}  // namespace vondrel::app

#include "documents_wiring_test.moc"
