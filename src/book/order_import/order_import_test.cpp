/*
 * Exercises OrderImport end to end. ImportFolder builds a temporary data folder whose tables are
 * backed by record files, sets the service senders and country lookups, and installs the
 * recognition into a MailFiler, so that mails go through the filer as received mail would. Tests
 * then check the orders, clients, products, affiliates and offers left behind. StoredOrders reads
 * the order file back to show that records were written, not only held in memory. The export tests
 * call ImportOrderFile or ImportOrderText directly and check the counts and the messages the
 * scripted interface collected.
 */
#include "book/order_import/order_import.h"

#include <gtest/gtest.h>

#include <memory>

#include "book/test_orders.h"
#include "logs/classify/ip_address.h"
#include "mail/links.h"
#include "mail/mime_message.h"
#include "store/block_store.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::book {
namespace {

using vondrel::testing::ScriptedUi;
using vondrel::testing::TempDir;

// These are the Return-path addresses the fixture assigns to sources 3 and 4; kShopForm becomes
// source 1's sender only in the own-order test.
constexpr char kRegNowSender[] = "notify@regnow.example";
constexpr char kRegSoftSender[] = "orders@digitalriver.example";
constexpr char kShopForm[] = "form@seller.example";

// A data folder with every table an import touches saved through its
// record file, a filer with the recognition installed, and the senders of
// the services set.
struct ImportFolder {
  ImportFolder() {
    // Each table gets a block store in the temporary folder, opened with an interface that shows
    // nothing.
    auto add = [&](int kind, std::unique_ptr<store::RecordTable> table) {
      f.stores.push_back(
          std::make_unique<store::BlockStore>(kind, dir.path(), std::move(table), testing::FastStore()));
      util::NullUi null;
      f.stores.back()->Open(null);
    };
    add(store::kKindLink, store::MakeTable(f.tables->links));
    add(store::kKindAttachment, store::MakeTable(f.tables->attachments));
    add(store::kKindAffiliate, store::MakeTable(affiliates));
    add(store::kKindOffer, store::MakeTable(offers));
    add(store::kKindGood2, store::MakeTable(f.products));
    f.tables->store.dataFolder = dir.path();
    while (f.states.size() < 8) f.states.push_back({"state" + std::to_string(f.states.size()), 0});
    f.states[7].name = RU("Вопрос");
    import.sources[3].sender1 = kRegNowSender;
    import.sources[4].sender1 = "other@digitalriver.example";
    import.sources[4].sender2 = kRegSoftSender;
    import.ui = &ui;
    import.countryOfText = [](std::string_view t) -> uint8_t { return t == "NL" ? 7 : t == "US" ? 9 : 255; };
    import.countryOfIp = [](uint32_t) -> uint8_t { return 3; };
    // The lookups set above map "NL" to 7, "US" to 9, other text to 255 and any IP to 3. Source 4
    // has two senders, so a match on the second can be checked.
    filer.tempFolder = dir.path();
    InstallOrderRecognition(filer, import);
  }

  // Parses the raw bytes and files them as received mail, the path on which the installed
  // recognition runs.
  FilingResult File(const std::string& message) {
    mail::MimeMessage m;
    EXPECT_TRUE(m.ReadBytes(message));
    return filer.MessageMail(m, mail::kFolderReceived);
  }
  // Counts records with inUse 1, skipping free slots.
  int InUse(const std::vector<store::TOrders>& t) const {
    int n = 0;
    for (const auto& o : t) n += o.inUse == 1;
    return n;
  }
  int Orders() const { return InUse(f.tables->orders); }
  int Clients() const {
    int n = 0;
    for (const auto& u : f.tables->users) n += u.inUse == 1;
    return n;
  }
  // The orders as their file holds them.
  int StoredOrders() {
    // A fresh block store on the same folder loads the order file, so the count reflects what was
    // written to disk.
    std::vector<store::TOrders> read;
    store::BlockStore s(store::kKindOrder, dir.path(), store::MakeTable(read), testing::FastStore());
    s.LoadFileData();
    return InUse(read);
  }
  std::string Address(int32_t link) const { return mail::FormatLink(f.tables->store, link, mail::kLinkAddressOnly); }

  // Members are built in declaration order. The folder exists before the tables use its path, and
  // the book, lists and scripted interface exist before the import and filer that refer to them.
  TempDir dir;
  testing::OrderFolder f{dir.path()};
  std::vector<store::TAffiliates> affiliates, offers;
  ScriptedUi ui;
  OrderImport import{*f.orders, affiliates, offers};
  MailFiler filer{*f.clientBook};
};

// Return-path and From carry the same address; the body is sent as 8-bit plain text in the given
// charset.
std::string Mail(const std::string& returnPath, const std::string& subject, const std::string& body,
                 const std::string& charset = "us-ascii") {
  return "Return-path: <" + returnPath + ">\r\nFrom: Sales <" + returnPath +
         ">\r\nTo: seller@shop.example\r\nDate: Wed, 02 Jan 2008 16:00:00 +0000\r\nSubject: " + subject +
         "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=" + charset +
         "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + body;
}

// The purchaser and shipping blocks reuse labels such as "First Name:". The tests expect the
// purchaser's values in the buyer fields and the shipping values in their own codes.
const std::string kRegNowBody =
    "Congratulations, a sale was made through your account.\r\n"
    "\r\n"
    "RegNow OrderID: 12345-6789\r\n"
    "RegNow OrderItemID: 99887\r\n"
    "Date: Wed Jan 02 15:04:05 2008\r\n"
    "Product Name: Widget Pro\r\n"
    "Item #: 1234-1\r\n"
    "Quantity: 2\r\n"
    "Total: $59.90\r\n"
    "Tax: $4.90\r\n"
    "Profit: $45.00 (after fees)\r\n"
    "Affiliate:  Best Deals Site (aff778)\r\n"
    "Referrer: Search engine\r\n"
    "Link Location: Unknown\r\n"
    "\r\n"
    "*** Purchaser Information ***\r\n"
    "First Name: john\r\n"
    "Last Name: SMITH\r\n"
    "Company: Smith Tools\r\n"
    "Address1: 12  Elm Street\r\n"
    "Address2: Suite 4\r\n"
    "City: springfield\r\n"
    "State/Province: IL\r\n"
    "Zip/Postal Code: 62701\r\n"
    "Country: US\r\n"
    "Phone: 555-0100\r\n"
    "Email Address: john.smith@buyer.example\r\n"
    "IP: 10.20.30.40\r\n"
    "\r\n"
    "*** Shipping Info ***\r\n"
    "First Name: mary\r\n"
    "Last Name: smith\r\n"
    "Company: \r\n"
    "Address1: 7 Oak Road\r\n"
    "Address2: \r\n"
    "City: Shelbyville\r\n"
    "Country: US\r\n"
    "Email: mary@buyer.example\r\n"
    "\r\n"
    "Please do not reply to this message.\r\n";

// The name has a double space and mixed case, which the parse turns into "Anna Van Der Berg".
const std::string kRegSoftBody =
    "A new order has been placed for your product.\r\n"
    "\r\n"
    "Order ID: 5550001\r\n"
    "Registration Date: 03/15/2008\r\n"
    "Product ID: 77001\r\n"
    "Product Name: Widget Lite\r\n"
    "Quantity: 1\r\n"
    "Registration Total: 19.95\r\n"
    "VAT Collected: 0.00\r\n"
    "Order Type: Online\r\n"
    "Tracking ID: trk-1\r\n"
    "\r\n"
    "Name: anna  van der BERG\r\n"
    "Company:\r\n"
    "Address1: 5 Canal St\r\n"
    "Address2:\r\n"
    "Address3:\r\n"
    "City: amsterdam\r\n"
    "Zip: 1011\r\n"
    "Country Code: NL\r\n"
    "Phone: +31 20 555\r\n"
    "Email: anna@buyer.example\r\n"
    "Serial Number: ABC-123\r\n"
    "Referring URL: http://ref.example/page\r\n";

TEST(OrderImport, RegNowMailMakesClientOrderProductAndAffiliate) {
  ImportFolder t;
  // Matched by Return-path against source 3's sender; the subject has no prefix to strip.
  const FilingResult r = t.File(Mail(kRegNowSender, "RegNow Sale: Widget Pro", kRegNowBody));
  ASSERT_GE(r.mail, 0);
  ASSERT_EQ(t.Orders(), 1);
  const store::TOrders& o = t.f.tables->orders[0];
  EXPECT_EQ(o.source, kRegNow);
  EXPECT_EQ(o.orderFolder, kDoneOrders);
  EXPECT_EQ(o.data[kCodeOrderNumber - 1], "12345-6789");
  // Purchaser names are capitalised: "john" and "SMITH" become "John Smith".
  EXPECT_EQ(o.data[kCodeName - 1], "John Smith");
  EXPECT_EQ(o.data[kCodeCompany - 1], "Smith Tools");
  // Address1 and Address2 are joined and the double space collapsed: "12  Elm Street" plus "Suite
  // 4".
  EXPECT_EQ(o.data[kCodeAddress - 1], "12 Elm Street Suite 4");
  EXPECT_EQ(o.data[kCodeCity - 1], "Springfield");
  EXPECT_EQ(o.data[kCodeZip - 1], "62701");
  EXPECT_EQ(o.data[kCodeShipName - 1], "mary smith");  // shipping names are joined as written
  EXPECT_EQ(o.data[kCodeShipAddress - 1], "7 Oak Road");
  EXPECT_EQ(o.data[32 - 1], "");  // the shipping company, from its own block
  EXPECT_EQ(o.data[35 - 1], "Shelbyville");
  EXPECT_EQ(o.data[kCodeReferrer - 1], "");
  EXPECT_EQ(o.data[19 - 1], "Search engine");
  EXPECT_EQ(o.data[kCodeEmail - 1], "john.smith@buyer.example");
  // The long date in the body, not the mail's Date header.
  EXPECT_DOUBLE_EQ(o.created, util::EncodeDateTime(2008, 1, 2, 15, 4, 5));
  EXPECT_EQ(o.quantity, 2);
  EXPECT_FLOAT_EQ(o.reportedTotal, 59.9f);
  EXPECT_FLOAT_EQ(o.tax, 4.9f);
  // 59.90 total minus 4.90 tax.
  EXPECT_FLOAT_EQ(o.sum, 55.0f);
  EXPECT_FLOAT_EQ(o.reportedProfit, 45.0f);
  // The country text "US" goes through countryOfText.
  EXPECT_EQ(o.country, 9);
  EXPECT_EQ(static_cast<uint32_t>(o.ip), logs::MakeIP(10, 20, 30, 40));

  ASSERT_EQ(o.productIndex, 0);
  EXPECT_EQ(t.f.products[0].name, "Widget Pro");
  // The product carries the item code in the alias slot of source 3.
  EXPECT_EQ(t.f.products[0].alias[3], "1234-1");
  ASSERT_EQ(o.affiliateIndex, 0);
  ASSERT_EQ(t.affiliates.size(), 1u);
  EXPECT_EQ(t.import.AffiliateToStr(0, true), "Best Deals Site (aff778)");
  // No offer is named in this body, so none is looked up.
  EXPECT_EQ(o.offerIndex, -1);

  const store::TMails& m = t.f.tables->mails[r.mail];
  ASSERT_EQ(t.Clients(), 1);
  EXPECT_EQ(r.client, 0);
  EXPECT_EQ(m.order, 0);
  const store::TUsers& u = t.f.tables->users[0];
  ASSERT_EQ(u.emails.size(), 1u);
  EXPECT_EQ(t.Address(u.emails[0]), "john.smith@buyer.example");
  EXPECT_EQ(u.data[store::kName - 1], "John Smith");
  EXPECT_EQ(u.group, kClientsGroup);
  EXPECT_EQ(u.hasNews, 1);
  EXPECT_FLOAT_EQ(u.lastOrderSum, 55.0f);
  EXPECT_EQ(u.country, 9);
  EXPECT_EQ(u.data[store::kGoodsText - 1], "Widget Pro");
  // Company, phone, zip and address joined by CR, then seven more CRs.
  EXPECT_EQ(u.data[store::kCompanyData - 1], "Smith Tools\r555-0100\r62701\r12 Elm Street Suite 4\r\r\r\r\r\r\r");
  ASSERT_EQ(u.ips.size(), 1u);
  ASSERT_EQ(u.history.size(), 1u);
  EXPECT_EQ(u.history[0].mailIndex, r.mail);
  EXPECT_EQ(u.history[0].orderIndex, 0);
  EXPECT_EQ(u.history[0].kind, RU("Заказ"));
  ASSERT_EQ(o.history.size(), 1u);
  EXPECT_EQ(o.history[0].mailIndex, r.mail);
  // Read back from the order file, so the order was saved.
  EXPECT_EQ(t.StoredOrders(), 1);
}

TEST(OrderImport, RegNowTextDatabaseEntryAddsItsColumns) {
  ImportFolder t;
  const std::string body =
      "*** Text Database Entry ***\r\n"
      "orderid|status|payment_method|received_via|offer_id|affiliate_fees|currency\r\n"
      "12345-6789|I|U|W|launch-10|$4.50 flat|USD\r\n"
      "\r\n" +
      kRegNowBody;
  t.File(Mail(kRegNowSender, "RegNow Sale: Widget Pro", body));
  ASSERT_EQ(t.Orders(), 1);
  const store::TOrders& o = t.f.tables->orders[0];
  EXPECT_EQ(o.data[kCodeState - 1], "Billing Page");
  EXPECT_EQ(o.data[kCodePaymentChannel - 1], "");
  EXPECT_EQ(o.data[kCodeReceivedVia - 1], "Web");
  // FirstNumber takes 4.50 from "$4.50 flat".
  EXPECT_FLOAT_EQ(o.affiliateFee, 4.5f);
  ASSERT_EQ(t.offers.size(), 1u);
  EXPECT_EQ(t.import.AffiliateToStr(o.offerIndex, false), "launch-10");
  // The currency column is read into dictionary code 85.
  EXPECT_EQ(t.import.parser()[85], "USD");
  // The client's state follows the order's.
  EXPECT_EQ(t.f.tables->users[0].data[store::kState - 1], "Billing Page");
}

// The same notification filed twice stores the mail twice but the order, client, product and
// affiliate only once.
TEST(OrderImport, SameNotificationTwiceStoresOneOrder) {
  ImportFolder t;
  const std::string mail = Mail(kRegNowSender, "RegNow Sale: Widget Pro", kRegNowBody);
  const FilingResult a = t.File(mail);
  const FilingResult b = t.File(mail);
  ASSERT_GE(a.mail, 0);
  ASSERT_GE(b.mail, 0);
  EXPECT_NE(a.mail, b.mail);  // the mail itself is filed twice
  EXPECT_EQ(t.Orders(), 1);
  EXPECT_EQ(t.StoredOrders(), 1);
  EXPECT_EQ(t.Clients(), 1);
  // The second mail links to the existing order, whose history gains a second entry.
  EXPECT_EQ(t.f.tables->mails[b.mail].order, 0);
  EXPECT_EQ(t.f.tables->orders[0].history.size(), 2u);
  EXPECT_EQ(t.affiliates.size(), 1u);  // found again, not added
  EXPECT_EQ(t.f.products.size(), 1u);
}

TEST(OrderImport, RegSoftMailFromTheSecondSender) {
  ImportFolder t;
  // Matched through sender2 of source 4, since sender1 is another address.
  const FilingResult r = t.File(Mail(kRegSoftSender, "Order notification", kRegSoftBody));
  ASSERT_GE(r.mail, 0);
  ASSERT_EQ(t.Orders(), 1);
  const store::TOrders& o = t.f.tables->orders[0];
  EXPECT_EQ(o.source, kRegSoft);
  EXPECT_EQ(o.orderFolder, kDoneOrders);
  EXPECT_EQ(o.data[kCodeOrderNumber - 1], "5550001");
  EXPECT_EQ(o.data[kCodeName - 1], "Anna Van Der Berg");
  EXPECT_EQ(o.data[kCodeAddress - 1], "5 Canal St");
  EXPECT_EQ(o.data[kCodeCity - 1], "Amsterdam");
  EXPECT_EQ(o.data[kCodeReceivedVia - 1], "Online");
  // Serial Number goes to data code 24.
  EXPECT_EQ(o.data[24 - 1], "ABC-123");
  EXPECT_EQ(o.data[kCodeReferrer - 1], "http://ref.example/page");
  // A slash date "03/15/2008", with no time.
  EXPECT_DOUBLE_EQ(o.created, util::EncodeDate(2008, 3, 15));
  // The sum is the reported total 19.95.
  EXPECT_FLOAT_EQ(o.sum, 19.95f);
  EXPECT_EQ(o.country, 7);
  ASSERT_EQ(o.productIndex, 0);
  // The product code sits in the alias slot of source 4.
  EXPECT_EQ(t.f.products[0].alias[4], "77001");
  EXPECT_EQ(t.f.tables->users[0].data[store::kName - 1], "Anna Van Der Berg");
}

TEST(OrderImport, KnownClientKeepsFilledContactTexts) {
  ImportFolder t;
  // A client created beforehand by address keeps its filled city, while its empty name is taken
  // from the mail.
  const int32_t known = t.f.clientBook->CreateUser(false, "anna@buyer.example", -1);
  store::TUsers& u = *t.f.clientBook->Mutable(known);
  u.data[store::kCity - 1] = "Utrecht";
  t.File(Mail(kRegSoftSender, "Order notification", kRegSoftBody));
  EXPECT_EQ(t.Clients(), 1);
  EXPECT_EQ(u.data[store::kCity - 1], "Utrecht");
  EXPECT_EQ(u.data[store::kName - 1], "Anna Van Der Berg");
}

TEST(OrderImport, MailsOfOtherSendersOrWrongPrefixAreOrdinary) {
  ImportFolder t;
  // Neither a prefix nor a matching sender, so the mail is filed as ordinary mail.
  EXPECT_GE(t.File(Mail("someone@else.example", "RegNow Sale", kRegNowBody)).mail, 0);
  // With a prefix set, source 3 no longer matches by sender, so mail from its own sender without
  // the prefix is ordinary too.
  t.import.sources[3].subjectPrefix = "[RN]";
  EXPECT_GE(t.File(Mail(kRegNowSender, "RegNow Sale", kRegNowBody)).mail, 0);
  EXPECT_EQ(t.Orders(), 0);
  EXPECT_EQ(t.f.tables->mails.size(), 2u);
  // A prefix decides by the subject whatever the sender; it leaves the subject.
  const FilingResult r = t.File(Mail("someone@else.example", "[RN] RegNow Sale", kRegNowBody));
  EXPECT_EQ(t.Orders(), 1);
  EXPECT_EQ(t.f.tables->mails[r.mail].subject, "RegNow Sale");
}

// Every cut of a notification files one mail and never a second order; an
// order made from a cut mail carries a number that the full mail starts with.
TEST(OrderImport, TruncatedNotificationsFileTheMailAndNoHalfOrder) {
  // The full RegNow mail is cut every 37 bytes, from empty to whole.
  const std::string full = Mail(kRegNowSender, "RegNow Sale", kRegNowBody);
  // Offset of the first body byte, after the blank line that ends the headers.
  const size_t bodyStart = full.find("\r\n\r\n") + 4;
  for (size_t cut = 0; cut <= full.size(); cut += 37) {
    SCOPED_TRACE(cut);
    ImportFolder t;
    mail::MimeMessage m;
    // Cuts that MimeMessage refuses to read are not filed.
    if (!m.ReadBytes(full.substr(0, cut))) continue;
    const FilingResult r = t.filer.MessageMail(m, mail::kFolderReceived);
    ASSERT_GE(r.mail, 0);
    EXPECT_EQ(t.f.tables->mails.size(), 1u);
    EXPECT_LE(t.Orders(), 1);
    // Within 40 bytes of the body, the cut is still inside the opening "Congratulations" line,
    // before any order data.
    if (cut < bodyStart + 40) {
      EXPECT_EQ(t.Orders(), 0);
    }
    // A cut inside the OrderID value leaves a shorter number that the full number starts with.
    if (t.Orders() == 1) {
      EXPECT_TRUE(std::string("12345-6789").starts_with(t.f.tables->orders[0].data[kCodeOrderNumber - 1]));
      EXPECT_EQ(t.f.tables->mails[r.mail].order, 0);
    } else {
      // Without an order, nothing else may have been created.
      EXPECT_EQ(t.Clients(), 0);
      EXPECT_TRUE(t.affiliates.empty());
      EXPECT_TRUE(t.f.products.empty());
    }
  }
}

TEST(OrderImport, DamagedNotificationsCreateNothing) {
  // Empty text, blank lines, block headers with no values, non-text bytes, and malformed numbers
  // and dates; each must be filed as mail and leave the tables empty.
  const std::string cases[] = {
      "",
      "\r\n\r\n\r\n",
      "*** Purchaser Information ***",
      "*** Text Database Entry ***",
      "*** Text Database Entry ***\r\norderid|email\r\n",
      "*** Shipping Info ***\r\nFirst Name:\r\nLast Name:",
      std::string("\0\xff\xfe RegNow\x01 OrderID\r", 19),
      "Quantity: 99999999999999999999\r\nTotal: $$$\r\nDate: Xxx Yyy 99 99:99:99 9999\r\n",
  };
  for (const std::string& body : cases) {
    SCOPED_TRACE(body);
    ImportFolder t;
    const FilingResult r = t.File(Mail(kRegNowSender, "RegNow Sale", body));
    ASSERT_GE(r.mail, 0);
    EXPECT_EQ(t.Orders(), 0);
    EXPECT_EQ(t.Clients(), 0);
    EXPECT_TRUE(t.affiliates.empty());
  }
}

TEST(OrderImport, OwnOrderMailReadsGoodsLinesAndDelivery) {
  ImportFolder t;
  // One goods template is reused for both items, so Гаджет keeps the 0.5 weight set for Виджет.
  store::TGoods g = NewGood();
  g.name = RU("Виджет");
  g.parsingName = "WID";
  g.price = 100;
  g.weight = 0.5f;
  t.f.goodsBook->CreateGood(g);
  g.name = RU("Гаджет");
  g.parsingName = "GAD";
  g.price = 50;
  t.f.goodsBook->CreateGood(g);
  // The shop's form sender makes the mail source 1, read as an own shipped order.
  t.import.sources[1].sender1 = kShopForm;
  // Slot 2 names the courier that the delivery line refers to.
  t.import.deliveryServices[2] = RU("Курьер");
  t.import.sources[1].labels[kCodeIp] = {"IP:", "\r"};
  // Items (1) and (3) match goods, (2) names none, and (5) comes after the missing (4); the
  // delivery line follows the greeting.
  const std::string body = RU(
      "Заказ товаров:\r\n(1). WID: 2 шт. синий\r\n(2). NONE: 5\r\n(3). GAD: 1\r\n(5). WID: 9\r\n"
      "Здравствуйте!\r\ndelivery: 350 руб. (Курьер)\r\nIP: 10.9.8.7\r\n");
  // The subject carries the order number after "Заказ ".
  const FilingResult r = t.File(Mail(kShopForm, RU("Заказ 1001 с сайта"), body, "windows-1251"));
  ASSERT_GE(r.mail, 0);
  ASSERT_EQ(t.Orders(), 1);
  const store::TOrders& o = t.f.tables->orders[0];
  EXPECT_EQ(o.source, kOwnShipped);
  // Own orders keep the template's folder instead of the done folder.
  EXPECT_EQ(o.orderFolder, kNewOrderFolder);
  EXPECT_EQ(o.data[kCodeOrderNumber - 1], "1001");
  EXPECT_EQ(o.data[kCodeState - 1], RU("Заказ"));
  // Dated by the mail, not by a parsed date.
  EXPECT_DOUBLE_EQ(o.created, t.f.tables->mails[r.mail].date);
  ASSERT_EQ(o.lines.size(), 2u);  // (2) names no goods item, (5) follows a missing (4)
  EXPECT_EQ(o.lines[0].goodsIndex, 0);
  EXPECT_EQ(o.lines[0].quantity, 2);
  EXPECT_FLOAT_EQ(o.lines[0].unitPrice, 100);
  // The goods name, then the item text after the quantity.
  EXPECT_EQ(o.lines[0].name, RU("Виджет шт. синий"));
  EXPECT_EQ(o.lines[1].goodsIndex, 1);
  EXPECT_EQ(o.lines[1].quantity, 1);
  EXPECT_FLOAT_EQ(o.deliveryPrice, 350);
  EXPECT_EQ(o.deliveryService, 2);
  EXPECT_EQ(o.data[store::kPaymentMethod - 1], t.f.orders->lists.paymentMethods[0]);  // none parsed
  // 2 × 100 for WID plus 1 × 50 for GAD.
  EXPECT_FLOAT_EQ(o.total, 250);
  // Three units at 0.5 each.
  EXPECT_FLOAT_EQ(o.weight, 1.5f);
  // From countryOfIp, which gives 3 for any address.
  EXPECT_EQ(o.country, 3);
}

TEST(OrderImport, WebFormMessageMakesItsClientFromTheForm) {
  ImportFolder t;
  // Source 1 is given labels for name, e-mail and IP so that the form can be parsed.
  t.import.sources[1].labels[kCodeName] = {"Name:", "\r"};
  t.import.sources[1].labels[kCodeEmail] = {"E-mail:", "\r"};
  t.import.sources[1].labels[kCodeIp] = {"IP:", "\r"};
  const std::string body = "Name: petr  ivanov\r\nE-mail: petr@buyer.example\r\nIP: 10.1.1.1\r\nHow much is it?\r\n";
  // Sent from an address of no source; the client comes from the parsed form.
  const FilingResult r = t.File(Mail("www@seller.example", "MESSAGE: question", body));
  ASSERT_GE(r.client, 0);
  EXPECT_EQ(t.Orders(), 0);
  const store::TUsers& u = t.f.tables->users[r.client];
  // The double space is collapsed and the words capitalised.
  EXPECT_EQ(u.data[store::kName - 1], "Petr Ivanov");
  ASSERT_EQ(u.emails.size(), 1u);
  EXPECT_EQ(t.Address(u.emails[0]), "petr@buyer.example");
  // The state is entry 7 of the list, the web-form kind.
  EXPECT_EQ(u.data[store::kState - 1], RU("Вопрос"));
  // From countryOfIp, since the client had no country yet.
  EXPECT_EQ(u.country, 3);
  EXPECT_EQ(t.f.tables->mails[r.mail].subject, "question");
  ASSERT_EQ(u.history.size(), 1u);
  EXPECT_EQ(u.history[0].kind, RU("Вопрос"));
}

// The header repeats after a blank line, and A-3 has neither offer nor IP; status and
// payment_method codes are expanded on import.
const std::string kRegNowExport =
    "orderid|date|status|payment_method|fname|lname|email|item|quantity|total|affiliateid|offer_id|ip\r\n"
    "A-1|01/31/2008|I|U|ann|lee|ann@buyer.example|P-7|1|19.95|aff1|spring|10.0.0.1\r\n"
    "\r\n"
    "orderid|date|status|payment_method|fname|lname|email|item|quantity|total|affiliateid|offer_id|ip\r\n"
    "A-2|02/01/2008|C|C|bob|ray|bob@buyer.example|P-7|3|59.85|aff1|summer|10.0.0.2\r\n"
    "A-3|02/02/2008|C|L|ann|lee|ann@buyer.example|P-8|1|5|aff2||\r\n";

TEST(OrderImport, ExportFileImportsOrdersOnceAndGrowsAffiliatesAndOffers) {
  ImportFolder t;
  // Each unknown code is named "Product <code>/<source>", e.g. "Product P-7/3".
  t.import.askProductName = [](int source, const std::string& code) { return "Product " + code + "/" + std::to_string(source); };
  const std::string path = t.dir.file("orders.txt");
  vondrel::testing::WriteAll(path, kRegNowExport);
  const OrderTextImport a = t.import.ImportOrderFile(path);
  EXPECT_TRUE(a.recognised);
  // Source 3, from the header's columns.
  EXPECT_EQ(a.source, 3);
  // The repeated header and the blank line are not data lines.
  EXPECT_EQ(a.dataLines, 3);
  EXPECT_EQ(a.imported, 3);
  ASSERT_EQ(t.ui.shown.size(), 1u);
  EXPECT_EQ(t.ui.shown[0], "OK: " + RU("Импортированно заказов: ") + "3");
  ASSERT_EQ(t.Orders(), 3);
  const store::TOrders& o = t.f.tables->orders[0];
  EXPECT_EQ(o.data[kCodeState - 1], "Billing Page");
  EXPECT_EQ(o.data[kCodePaymentChannel - 1], "");
  // payment_method L gives channel "PayPal".
  EXPECT_EQ(t.f.tables->orders[2].data[kCodePaymentChannel - 1], "PayPal");
  EXPECT_DOUBLE_EQ(o.created, util::EncodeDate(2008, 1, 31));
  EXPECT_EQ(o.data[kCodeName - 1], "Ann Lee");
  EXPECT_EQ(o.data[kCodeProductName - 1], "Product P-7/3");
  // A-2 names P-7 again and finds the product by its code.
  EXPECT_EQ(t.f.tables->orders[1].productIndex, o.productIndex);
  // P-7 and P-8.
  EXPECT_EQ(t.f.products.size(), 2u);
  // aff1 and aff2; offers are spring and summer, since A-3's empty offer_id makes none.
  EXPECT_EQ(t.affiliates.size(), 2u);
  EXPECT_EQ(t.offers.size(), 2u);
  EXPECT_EQ(t.import.AffiliateToStr(t.f.tables->orders[1].offerIndex, false), "summer");
  EXPECT_EQ(t.f.tables->orders[2].offerIndex, -1);
  EXPECT_EQ(t.import.AffiliateToStr(1, true), "aff2");  // no name: the identifier alone
  // Ann's two orders share one client, found by e-mail.
  EXPECT_EQ(t.Clients(), 2);
  const int32_t ann = t.f.clientBook->FindUserM("ann@buyer.example");
  ASSERT_GE(ann, 0);
  EXPECT_EQ(t.f.tables->users[ann].history.size(), 2u);
  EXPECT_EQ(t.f.tables->users[ann].history[0].kind, "Order");
  EXPECT_EQ(t.f.tables->users[ann].history[0].text, "Product P-7/3 (A-1)");

  // Again: nothing new, but the clients' state and last activity follow the file.
  t.f.tables->users[ann].data[store::kState - 1] = "edited";
  t.f.tables->users[ann].lastActivity = 1;
  const OrderTextImport b = t.import.ImportOrderFile(path);
  // Each line is now a duplicate.
  EXPECT_EQ(b.imported, 0);
  EXPECT_EQ(t.Orders(), 3);
  EXPECT_EQ(t.StoredOrders(), 3);
  // Overwritten by status C of A-3, Ann's last line.
  EXPECT_EQ(t.f.tables->users[ann].data[store::kState - 1], "Completed");
  // The date of A-3.
  EXPECT_DOUBLE_EQ(t.f.tables->users[ann].lastActivity, util::EncodeDate(2008, 2, 2));
  // Duplicates add no history.
  EXPECT_EQ(t.f.tables->users[ann].history.size(), 2u);
  EXPECT_EQ(t.affiliates.size(), 2u);
  EXPECT_EQ(t.offers.size(), 2u);
}

TEST(OrderImport, ExportFileWithAnUnknownColumnIsRefused) {
  ImportFolder t;
  const std::string path = t.dir.file("orders.txt");
  // "colour" is not a known column, so no header is recognised and the data line is never read.
  vondrel::testing::WriteAll(path, "orderid|email|colour\r\n1|a@b.example|red\r\n");
  const OrderTextImport r = t.import.ImportOrderFile(path);
  EXPECT_FALSE(r.recognised);
  EXPECT_EQ(t.Orders(), 0);
  EXPECT_EQ(t.Clients(), 0);
  ASSERT_EQ(t.ui.shown.size(), 1u);
  EXPECT_EQ(t.ui.shown[0], "OK: " + RU("Неизвестный формат данных!"));
  // A missing file ends the same way.
  EXPECT_FALSE(t.import.ImportOrderFile(t.dir.file("missing.txt")).recognised);
}

TEST(OrderImport, RegSoftExportWithQuotedFields) {
  ImportFolder t;
  // Quoted comma-separated columns with bare LF line ends.
  const std::string text =
      "\"Order ID\",\"Order Date\",\"Customer Name\",\"E-Mail\",\"Product ID\",\"Qty\",\"Total\",\"Price Code\","
      "\"Reseller ID\",\"Address 1\",\"Address 2\",\"Country\"\n"
      "\"900\",\"12/24/2008\",\"kim  park\",\"kim@buyer.example\",\"R-1\",\"2\",\"$30.00\",\"XMAS\",\"res9\","
      "\"1 Main St\",\"\",\"NL\"\n";
  const OrderTextImport r = t.import.ImportOrderText(text);
  EXPECT_TRUE(r.recognised);
  // Source 4, from the header's columns.
  EXPECT_EQ(r.source, 4);
  EXPECT_EQ(r.imported, 1);
  ASSERT_EQ(t.Orders(), 1);
  const store::TOrders& o = t.f.tables->orders[0];
  EXPECT_EQ(o.source, kRegSoft);
  EXPECT_EQ(o.data[kCodeName - 1], "Kim Park");
  EXPECT_EQ(o.data[kCodeAddress - 1], "1 Main St");
  EXPECT_EQ(o.quantity, 2);
  // From "$30.00".
  EXPECT_FLOAT_EQ(o.sum, 30);
  EXPECT_EQ(o.country, 7);
  EXPECT_DOUBLE_EQ(o.created, util::EncodeDate(2008, 12, 24));
  // Reseller ID becomes the affiliate, and Price Code the offer.
  EXPECT_EQ(t.import.AffiliateToStr(o.affiliateIndex, true), "res9");
  EXPECT_EQ(t.import.AffiliateToStr(o.offerIndex, false), "XMAS");
  EXPECT_EQ(t.f.products[0].name, "R-1");  // no window to ask: the code names it
}

}  // namespace
}  // namespace vondrel::book
