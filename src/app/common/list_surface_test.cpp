/*
 * Exercises ListSurface offscreen against a real views::ViewEngine, which DemoProducer fills with
 * fixed rows for the log mode and for the traffic-report mode. Before each test the fixture sizes
 * the surface and the engine to 1000×400, registers the producer, fills a three-entry site strip,
 * attaches the engine and lays out the header columns of both modes. Each test then calls
 * CreateDataSBegin for a mode and either reads pixels of surface.Render() or sends Qt mouse and
 * wheel events and checks the engine's current mode state. The pixel checks take page row n to
 * start at y = (n-1)*20.
 */
#include "app/common/list_surface.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <string>
#include <vector>

#include "util/cp1251.h"
#include "views/table_producer.h"

namespace vondrel::app {
namespace {

// A log page and a traffic report, as the log producers will fill them.
class DemoProducer : public views::ViewProducer {
 public:
  // The log mode reports 40 items and every other mode reports 12; the second argument is ignored.
  int ItemCount(int mode, int) override { return mode == views::kModeLog ? 40 : 12; }
  void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override {
    if (mode == views::kModeLog) return Log(view, page);
    Report(view, page);
  }

 private:
  // Adds one row per item, from the item after scrollTop up to itemCount, and stops as soon as
  // page.Add returns null. Cell texts depend on remainders of the item number, so neighbouring
  // rows differ. For example, item 8 gives 8%3≠0, so the first country; 8%4==0, so the image path
  // in coloured text; and 8%2==0, so cell 6 stays empty.
  void Log(views::TViewMode& view, views::ViewPage& page) {
    static const char* agents[] = {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/120.0",
                                   "Googlebot/2.1 (+http://www.google.com/bot.html)"};
    for (int item = view.scrollTop + 1; item <= view.itemCount; ++item) {
      views::TDataS* row = page.Add(views::kRowItem);
      if (!row) return;
      row->itemNumber = item;
      auto& c = row->cells;
      c[0].text = "212.107.45." + std::to_string(item);
      c[1].text = item % 3 ? "RU" : "DE";
      c[2].text = std::to_string(item % 5 + 1);
      // Pads single-digit items with a zero, so item 4 reads "10:04" and item 12 reads "10:12".
      c[3].text = (item < 10 ? "10:0" : "10:") + std::to_string(item);
      c[4].text = item % 4 ? "/index.html" : "/images/logo.png";
      c[4].textColour = item % 4 ? 0 : views::Rgb(200, 180, 0);
      // Keeps sizes between 12 and 911; for example, item 3 gives 111%900+12 = 123.
      c[5].text = std::to_string(item * 37 % 900 + 12);
      // Only odd items get a referer, whose tail goes through Utf8ToCp1251 because surface texts
      // are cp1251. clickKind is still set on every row, including the empty ones.
      c[6].text = item % 2 ? "www.google.com  (" + util::Utf8ToCp1251("программа учёта") + ")" : "";
      c[6].clickKind = 4;
      c[7].text = agents[item % 2];
      if (item == 2) row->emphasised = true;
    }
  }
  // Items 1 and 7 become group headings with three fixed cells; every other item is an item row
  // with bars in cells 1 and 2. For item 6, cell 1 gets the text "78", bar 480 and percent 18, and
  // cell 2 gets bar 580.
  void Report(views::TViewMode& view, views::ViewPage& page) {
    for (int item = view.scrollTop + 1; item <= view.itemCount; ++item) {
      views::TDataS* row = page.Add(item == 1 || item == 7 ? views::kRowGroupHeading : views::kRowItem);
      if (!row) return;
      row->itemNumber = item;
      auto& c = row->cells;
      // Branches on the rowKind of the row that was returned, not on the kind that was requested.
      if (row->rowKind == views::kRowGroupHeading) {
        c[0].text = item == 1 ? "November 2026     (5)" : "December 2026     (5)";
        c[1].text = "1 234";
        c[2].text = "56.7 MB";
        continue;
      }
      c[0].text = "  " + std::to_string(item) + "  -  Mon";
      c[1].text = std::to_string(item * 13);
      c[1].barValue = item * 80;
      c[1].percent = item * 3;
      c[2].text = std::to_string(item * 2);
      c[2].barValue = 1000 - item * 70;
    }
  }
};

class ListSurfaceTest : public ::testing::Test {
 protected:
  // The producer and the site strip go into the engine before SetEngine. The ResizeHeadX calls lay
  // out both modes' columns, whose left and width PaintsReportBars reads.
  void SetUp() override {
    surface.resize(1000, 400);
    engine.Init(1000, 400);
    engine.SetProducer(views::kModeLog, &producer);
    engine.SetReportProducer(&producer);
    engine.siteStrip.entries = {{"vondrel.com", "vondrel.com", 0, 0},
                                {"shop.example", "shop.example", 1, 0},
                                {"Filter", "Filter", -2, 0}};
    engine.siteStrip.visibleCount = 3;
    engine.currentSiteEntry = 0;
    surface.SetEngine(&engine);
    engine.started = true;
    engine.ResizeHeadX(views::kModeLog, 0);
    engine.ResizeHeadX(views::kModeTrafficReports, 0);
  }
  // Saves the picture when VONDREL_PNG_DIR names a folder.
  static void Save(const QImage& image, const char* name) {
    // Does nothing unless the variable is set, so a normal run writes no files.
    if (const char* dir = getenv("VONDREL_PNG_DIR")) image.save(QString(dir) + "/" + name);
  }
  static QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

  // Members are initialised in declaration order, so data must stay above engine, which keeps a
  // reference to it.
  store::ProgramData data;
  views::ViewEngine engine{data};
  DemoProducer producer;
  ListSurface surface;
};

TEST_F(ListSurfaceTest, PaintsTheLogPageOffscreen) {
  data.sites.resize(1);
  engine.currentSite = 0;
  // Starting the view at position 3 makes item 4 the first item row.
  data.sites[0].viewPosition[0] = 3;
  engine.CreateDataSBegin(views::kModeLog);
  const QImage& image = surface.Render();
  Save(image, "vondrel_list_log.png");
  ASSERT_EQ(image.size(), QSize(1000, 400));
  // Row 4 is the header; the site's position 3 makes item 4 (even) the first on row 5.
  EXPECT_EQ(Pixel(image, 998, 3 * 20 + 1), ListSurface::ToColour(data.colours[views::kColHeader]));
  // Item 4 on y=81 takes the even-row colour and item 5 on y=101 stays white; x=998 samples the
  // right edge of the surface.
  EXPECT_EQ(Pixel(image, 998, 4 * 20 + 1), ListSurface::ToColour(data.colours[views::kColEvenRow]));
  EXPECT_EQ(Pixel(image, 998, 5 * 20 + 1), QColor(Qt::white));
  // The current tab of the log strip.
  EXPECT_EQ(Pixel(image, 2, 2 * 20 + 1), ListSurface::ToColour(data.colours[views::kColHeader]));

  // With logReading set, the next render draws the loading box; the point (3, 23) falls inside it
  // on row 2.
  engine.logReading = true;
  Save(surface.Render(), "vondrel_list_loading.png");
  EXPECT_EQ(Pixel(surface.Render(), 3, 20 + 3), ListSurface::ToColour(views::kColourLoadingBox));
}

TEST_F(ListSurfaceTest, PaintsReportBars) {
  // Selects tab 1 of the report mode before building its page.
  engine.modes[views::kModeTrafficReports].currentTab = 1;
  engine.CreateDataSBegin(views::kModeTrafficReports);
  const QImage& image = surface.Render();
  Save(image, "vondrel_list_report.png");
  const views::TColumn& visitors = engine.Current().columns[1];
  // Item 6 sits on page row 10; its visitors bar is 480/1000 of the free width.
  const int barX = visitors.left + visitors.numberWidth + 8;
  const int free = visitors.width - visitors.numberWidth - 8 - 16;
  const QColor bar = ListSurface::ToColour(data.colours[views::kColReportBar]);
  // Samples 2 px inside and 2 px outside the bar's end at y = 197, near the bottom of row 10. A
  // bar drawn to a different length fails one of the two checks.
  EXPECT_EQ(Pixel(image, barX + free * 480 / 1000 - 2, 9 * 20 + 17), bar);
  EXPECT_NE(Pixel(image, barX + free * 480 / 1000 + 2, 9 * 20 + 17), bar);
}

TEST_F(ListSurfaceTest, ForwardsMouseAndWheelToTheEngine) {
  engine.CreateDataSBegin(views::kModeLog);
  // y = 125 lies in page row 7, which holds item 3 in the log page.
  const QPointF item(300, 6 * 20 + 5);  // row 7: item 3
  QMouseEvent press(QEvent::MouseButtonPress, item, surface.mapToGlobal(item), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&surface, &press);
  EXPECT_EQ(engine.Current().currentItem, 3);
  QMouseEvent release(QEvent::MouseButtonRelease, item, surface.mapToGlobal(item), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // Sends the release so the press is not left pending when the wheel events arrive.
  QApplication::sendEvent(&surface, &release);

  // An angleDelta of -240 is two 120-unit notches; the test expects scrollTop 4 afterwards.
  QWheelEvent wheel(item, surface.mapToGlobal(item), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&surface, &wheel);
  EXPECT_EQ(engine.Current().scrollTop, 4);  // two notches towards the user
  // A wheel notch over the header row (row 4) must leave scrollTop unchanged at 4.
  const QPointF header(300, 3 * 20 + 5);
  QWheelEvent overHeader(header, surface.mapToGlobal(header), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&surface, &overHeader);
  EXPECT_EQ(engine.Current().scrollTop, 4);
}

}  // namespace
}  // namespace vondrel::app
