// The price page: options, code lines, kits and sums checked as text, and a
// whole page read back by Python's own HTML parser
// (tests/tools/read_price_form.py).
#include "price/price_page.h"

#include <unistd.h>

#include <cstdlib>
#include <gtest/gtest.h>

#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::price {
namespace {

// Every item built here has "pic.png" as its picture, so AnyPicture accepts it and each goods row
// reports 32 x 16.
store::TGoods Good(const std::string& name, float price, float weight, const std::string& parsing) {
  store::TGoods g;
  g.inUse = 1;
  g.name = name;
  g.price = price;
  g.weight = weight;
  g.parsingName = parsing;
  g.priceImage = "pic.png";
  return g;
}

// An enabled row whose description equals its name. Goods -1 makes a text row, and the code
// defaults to a single %good% line.
store::TStringPrice Row(int32_t goods, const std::string& name, const std::string& code = "%good%") {
  store::TStringPrice r;
  r.goodsIndex = goods;
  r.enabled = 1;
  r.name = name;
  r.description = name;
  r.code = code;
  return r;
}

// Every picture is 32 x 16.
bool AnyPicture(const std::string& path, int& w, int& h, std::string& reason) {
  // A path that does not end in ".png" fails: the comma expression stores the reason, then yields
  // false.
  if (path.size() < 4 || path.substr(path.size() - 4) != ".png") return reason = "no picture", false;
  w = 32;
  h = 16;
  return true;
}

TEST(PricePageTest, OptionsNumbersAndVariants) {
  const store::TGoods mouse = Good(RU("Мышь"), 100, 1.5f, "Mouse");
  // The value joins price, weight, parsing name, the row name and the variants with "=". The name
  // piece stays empty unless addName is set.
  EXPECT_EQ(OptionOf(Row(0, RU("Мышь")), &mouse), RU("<option value=\"100=1.5=Mouse==\">Мышь (100 руб.)</option>\r"));
  // A text row values price and weight at 0 and gets no price in its label.
  EXPECT_EQ(OptionOf(Row(-1, RU("нет")), nullptr), RU("<option value=\"0=0=нет==\">нет</option>\r"));
  store::TGoods cable = Good("Cable <USB>", 0, 0.375f, "C&C");
  cable.secondPrice = 250;
  cable.variants = " black | \"white\"|";
  store::TStringPrice named = Row(1, "Cable <USB>");
  named.addName = 1;
  // secondPrice 250 replaces the zero main price, and weight 0.375 becomes "0.38". The variants go
  // into the value as stored, spaces and quotes included, only HTML-escaped.
  EXPECT_EQ(OptionOf(named, &cable),
            RU("<option value=\"250=0.38=C&amp;C=Cable &lt;USB&gt;= black | &quot;white&quot;|\">Cable &lt;USB&gt; (250 руб.)</option>\r"));
  // Splitting on "|" trims spaces, drops the quotes and skips the empty piece after the last bar.
  EXPECT_EQ(VariantOptions(cable.variants), "<option value=\"black\">black</option>\r<option value=\"white\">white</option>\r");
  struct Number {
    double value;
    std::string price, weight;
  };
  // Price text is whole roubles with ties going to the even number (2.5 gives 2, 3.5 gives 4), and
  // -0.4 gives an unsigned "0". Weight text keeps at most two decimals, so 12.346 gives "12.35".
  const Number numbers[] = {{0, "0", "0"}, {2.5, "2", "2.5"}, {3.5, "4", "3.5"}, {1.005, "1", "1"},
                            {0.1, "0", "0.1"}, {12.346, "12", "12.35"}, {1000, "1000", "1000"}, {-0.4, "0", "-0.4"}};
  for (const Number& n : numbers) {
    EXPECT_EQ(PriceText(n.value), n.price) << n.value;
    EXPECT_EQ(WeightText(n.value), n.weight) << n.value;
  }
}

// The object blocks of the text checks: each shows what it gets.
const char kObjects[] =
    "%select%<S %nameselect%>%data%</S>%/%"
    "%selectType%<ST %nameselect%>%data%</ST>%/%"
    "%selectType2%<T2>%data%</T2>%/%"
    "%line%[%data%]%/%%lineG%{G %data%}%/%"
    "%good%<A>%/%"
    "%datatotal%T(%data%)%/%%datatotalkit%TK(%data%)%/%"
    "%datasend%D(%data%)%/%%datasendkit%DK(%data%)%/%"
    "%datatotalselect%+%nameselect%%/%%datavarselect%v%nameselect%:%data%;%/%"
    "%datavarselectType%vt%nameselect%%/%%datasendselect%s%nameselect%:%data%;%/%%datasendselectType%st%/%"
    "%dataprice%P%price%%/%%datapricekit%PK%pricekit%%/%"
    "%exit%%line%never%/%";

TEST(PricePageTest, CodeLinesKitsAndSums) {
  std::vector<store::TGoods> goods = {Good("Base", 1000, 2, "Base"), Good("Disk", 200, 0.5f, "Disk"),
                                      Good("Pad", 50, 0.1f, "Pad")};
  goods[0].variants = "red|blue";
  store::TPriceBook book;
  book.lists.resize(3);
  // The code is split at each <line>. A piece starting ">G>" goes into the lineG block, and
  // %Disks%, %DisksType%, %Pads% and %Type% name option lists and variants.
  book.lists[0].rows = {Row(-1, "Head"), Row(0, "Base", "%good%<line>>G>Gift<line>%Disks% %DisksType% %Pads%<line>%Type%"),
                        Row(1, "Disk", "")};
  book.lists[0].rows[1].kit = 1;
  book.lists[0].rows[1].description = "It's <new>";
  book.lists[1].name = "Disks";
  book.lists[1].rows = {Row(1, "Disk"), Row(-1, "none")};
  book.lists[2].name = "Pads";
  book.lists[2].rows = {Row(2, "Pad")};
  // A disabled option is left out of its select, so Pads offers only Pad2, which still carries
  // goods item 2's price and weight.
  book.lists[2].rows[0].enabled = 0;
  book.lists[2].rows.push_back(Row(2, "Pad2"));
  PriceTemplates t;
  t.objectBlocks = kObjects;
  t.goodsBlocks =
      "%GoodMain%<M %data%|%good%|%dataprice%|%Type%|%datatotal%|%datavar%|%datavar2%|%datasend%|%dataType%|%name%|"
      "%goodname%|%imageS%|%imageSW%x%imageSH%|%price%|%pricekit%|%weight%>%/%"
      "%GoodSelect%<GS %data%|echo '%gooddata%'>%/%";
  t.page = "<page>%GoodMain%</page><sel>%GoodSelect%</sel>";
  const PricePage p = GeneratePricePage(book, goods, t, "/pics/", AnyPicture);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(book.lists[0].rows[2].code, "%good%");  // an empty code is filled in and kept
  // %DisksType% comes out empty because no Disks option has variants; that is why two spaces
  // separate the two selects.
  const std::string disks = "<S Disks><option value=\"200=0.5=Disk==\">Disk (200 " + RU("руб.)") +
                            "</option>\r<option value=\"0=0=none==\">none</option>\r</S>";
  const std::string pads = "<S Pads><option value=\"50=0.1=Pad==\">Pad2 (50 " + RU("руб.)") + "</option>\r</S>";
  // The kit sum traced: Base 1000 + Disk 200 + Pad2 50 = 1250. The kit row uses the Kit forms of
  // total and send, its %name% gains "Kit", and vt/st appear only for Disks, the one list whose
  // Type marker the code names.
  const std::string base =
      "<M [<A>]{G Gift}[" + disks + "  " + pads + "][<T2><option value=\"red\">red</option>\r<option value=\"blue\">blue"
      "</option>\r</T2>]|It's &lt;new&gt;|PK1250|<T2><option value=\"red\">red</option>\r<option value=\"blue\">blue"
      "</option>\r</T2>|TK(+Disks+Pads)|vDisks:vtDisks;vPads:;||DK(sDisks:st;sPads:;)||BaseKit|Base|pic.png|32x16|1000|1250|2>";
  // A goods row with no lists: %pricekit% equals %price%, and %name% has no Kit suffix.
  const std::string disk = "<M [<A>]|Disk|P200||T()|||D()||Disk|Disk|pic.png|32x16|200|200|0.5>";
  // The text row gets zeros and a 0x0 picture. In GoodSelect the list markers stay as written,
  // %Type% becomes a splice of $BaseKitType, and the single quote in %gooddata% is
  // backslash-escaped for echo.
  EXPECT_EQ(p.page, "<page><M [<A>]|Head|P0||T()|||D()|||||0x0|0|0|0>" + base + disk + "</page><sel>" +
                        "<GS [<A>]{G Gift}[%Disks% %DisksType% %Pads%][', $BaseKitType, ']|echo 'It\\'s &lt;new&gt;'>"
                        "<GS [<A>]|echo 'Disk'></sel>");
}

// With lineHead defined, a text row's GoodMain is that heading alone, and %Other% adds nothing. A
// goods row whose picture fails stops the whole page.
TEST(PricePageTest, HeadingUsesLineHeadAndAPictureThatCannotLoadStops) {
  std::vector<store::TGoods> goods = {Good("Base", 1000, 2, "Base")};
  store::TPriceBook book;
  book.lists.resize(1);
  book.lists[0].rows = {Row(-1, "Head & more")};
  PriceTemplates t;
  t.objectBlocks = std::string(kObjects).insert(0, "%lineHead%<h2>%data%</h2>%/%");
  t.goodsBlocks = "%GoodMain%<M %data%>%/%%Other%<O>%/%";
  t.page = "%GoodMain%%Other%";
  PricePage p = GeneratePricePage(book, goods, t, "/", AnyPicture);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.page, "<h2>Head &amp; more</h2>");  // only GoodMain, from lineHead

  book.lists[0].rows.push_back(Row(0, "Base"));
  // AnyPicture refuses ".jpg", so generation fails with an empty page and the loader's reason in
  // the error.
  goods[0].priceImage = "missing.jpg";
  p = GeneratePricePage(book, goods, t, "/", AnyPicture);
  EXPECT_FALSE(p.ok);
  EXPECT_TRUE(p.page.empty());
  EXPECT_NE(p.error.find("no picture"), std::string::npos) << p.error;
}

std::string SourceRoot() {
  if (const char* env = std::getenv("VONDREL_SOURCE"); env && *env) return env;
  return VONDREL_SOURCE_DIR;
}

// The Python reader prints what an HTML parser makes of the page, which shows whether every escape
// is undone correctly.
TEST(PricePageTest, GeneratedFormReadBackByAnHtmlParser) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "needs /usr/bin/python3";
  std::vector<store::TGoods> goods = {Good(RU("Мышь"), 100, 1.5f, "Mouse"), Good("Cable <USB>", 0, 0.25f, "Cable&Co")};
  goods[0].link = "http://shop.test/?a=1&b=2";
  goods[1].secondPrice = 250;
  goods[1].variants = "black|white";
  store::TPriceBook book;
  book.lists.resize(3);
  // Both goods rows use %Color%. Only the Cable row, a kit, names %ExtraType%, so it alone gets a
  // select of the Cable's variants.
  book.lists[0].rows = {Row(-1, RU("Мыши & кабели")), Row(0, RU("Мышь"), "%good%<line>%Color%"),
                        Row(1, "Cable <USB>", "%good%<line>%Color%<line>%Extra% %ExtraType%")};
  book.lists[0].rows[1].description = RU("Мышь \"Pro\" <b>");
  book.lists[0].rows[2].kit = 1;
  book.lists[1].name = "Color";
  book.lists[1].rows = {Row(0, RU("Мышь")), Row(-1, RU("нет"))};
  book.lists[2].name = "Extra";
  book.lists[2].rows = {Row(1, "Cable <USB>")};
  book.lists[2].rows[0].addName = 1;
  PriceTemplates t;
  t.objectBlocks =
      "%select%<select name=\"%nameselect%\">%data%</select>%/%\r\n"
      "%selectType%<select name=\"%nameselect%\" class=\"typed\">%data%</select>%/%\r\n"
      "%line%<div class=\"line\">%data%</div>%/%\r\n"
      "%lineHead%<h2>%data%</h2>%/%\r\n"
      "%good%<a href=\"%link%\">%good%</a>%/%\r\n"
      "%datatotal%<input type=\"hidden\" name=\"total\" value=\"%data%\">%/%\r\n"
      "%datatotalkit%<input type=\"hidden\" name=\"totalkit\" value=\"%data%\">%/%\r\n"
      "%datatotalselect%+%nameselect%%/%\r\n"
      "%dataprice%<b>%price%</b>%/%%datapricekit%<b>%pricekit%</b>%/%\r\n%exit%";
  t.goodsBlocks =
      "%GoodMain%<div class=\"good\">%data%%dataprice%<img src=\"%imageS%\" width=\"%imageSW%\" height=\"%imageSH%\">"
      "%datatotal%<input type=\"hidden\" name=\"%name%\" value=\"%weight%\"><p>%gooddata%</p></div>\r\n%/%";
  t.page = "<html><head><meta charset=\"windows-1251\"></head><body><form action=\"order.php\" method=\"post\">"
           "%GoodMain%</form></body></html>";
  const PricePage p = GeneratePricePage(book, goods, t, "/", AnyPicture);
  ASSERT_TRUE(p.ok) << p.error;
  testing::TempDir dir;
  testing::WriteAll(dir.file("price.html"), p.page);
  const testing::ProgramRun run =
      testing::RunProgram("/usr/bin/python3", {SourceRoot() + "/tests/tools/read_price_form.py", dir.file("price.html")});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string colour =
      "select Color\n"
      "option 100=1.5=Mouse== | Мышь (100 руб.)\n"
      "option 0=0=нет== | нет\n";
  // The link's "&", plus the quotes and <b> in the description, read back literally. Cable has no
  // link, so its href is empty.
  EXPECT_EQ(run.out,
            "h2 Мыши & кабели\n"
            "a http://shop.test/?a=1&b=2 | Мышь \"Pro\" <b>\n" + colour +
            "b 100\n"
            "img pic.png 32 16\n"
            "input hidden total +Color\n"
            "input hidden Mouse 1.5\n"
            "p Мышь \"Pro\" <b>\n"
            "a  | Cable <USB>\n" + colour +
            "select Extra\n"
            "option 250=0.25=Cable&Co=Cable <USB>=black|white | Cable <USB> (250 руб.)\n"
            "select ExtraType\n"
            "option black | black\n"
            "option white | white\n"
            "b 350\n"
            "img pic.png 32 16\n"
            "input hidden totalkit +Color+Extra\n"
            "input hidden Cable&CoKit 0.25\n"
            "p Cable <USB>\n");
}

}  // namespace
}  // namespace vondrel::price
