/*
 * Checks the pieces that turn an order into document places: amounts in words, the document lines,
 * the legal entity parsed from the client's company data, the envelope address cut, the long date,
 * the waybill page break, the documents requested for each payment setup, the values of an invoice
 * and a company waybill, and the document file names. Texts are built and compared in cp1251, so
 * expected values pass through Cp1251ToUtf8 or Utf8ToCp1251 to be written here in UTF-8.
 */
#include "documents/document_values.h"

#include <gtest/gtest.h>

#include "documents/document_table.h"
#include "util/amount_words.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::documents {
namespace {

using util::Cp1251ToUtf8;

// Builds an in-use order with one goods line, a surcharge of 100, the given payment method and
// delivery price. totalWithDelivery adds the delivery only when it is positive, so a price of -1
// or 0 both leave 1100.
store::TOrders Order(const std::string& methodUtf8, float deliveryPrice) {
  store::TOrders o;
  o.inUse = 1;
  o.data[store::kOrderNumber - 1] = "A-17";
  o.data[store::kCity - 1] = util::Utf8ToCp1251("Тверь");
  o.data[store::kPaymentMethod - 1] = util::Utf8ToCp1251(methodUtf8);
  // The invoice test expects this line as quantity 2 with a sum of 1000, named "Модем" with serial
  // "SN1".
  o.lines.push_back({3, 2, 500, 1000, -1, 0, util::Utf8ToCp1251("Модем"), "SN1"});
  o.surcharge = 100;
  o.deliveryPrice = deliveryPrice;
  o.total = 1100;
  o.totalWithDelivery = 1100 + (deliveryPrice > 0 ? deliveryPrice : 0);
  return o;
}

// The amounts a document writes in words, with the roubles and kopecks of
// a total: the places where Russian number words change form.
TEST(DocumentWords, TrickyTotals) {
  const struct {
    float value;
    const char* utf8;
  } cases[] = {
      {0, "Ноль руб. 00 коп."},
      {1, "Один руб. 00 коп."},
      {2, "Два руб. 00 коп."},
      {5, "Пять руб. 00 коп."},
      {11, "Одиннадцать руб. 00 коп."},
      {21, "Двадцать один руб. 00 коп."},
      {1000, "Одна тысяча руб. 00 коп."},
      {2001, "Две тысячи один руб. 00 коп."},
      {5000.05f, "Пять тысяч руб. 05 коп."},
      {1000000, "Один миллион руб. 00 коп."},
      {1234.56f, "Одна тысяча двести тридцать четыре руб. 56 коп."},
      {0.99f, "Руб. 99 коп."},
  };
  // 0.99 has no whole roubles, so no number words are written and the text starts with the
  // capitalised unit.
  for (const auto& c : cases)
    EXPECT_EQ(Cp1251ToUtf8(util::AmountToWords(true, c.value)), c.utf8) << c.value;
}

// The cash-on-delivery method is not the first payment method, so the surcharge line appears; a
// delivery price of 300 (>= 0) adds the delivery line, named after the order's city.
TEST(DocumentLines, CashOnDeliveryWithDeliveryHasThreeLinesButTheGuaranteeOne) {
  const book::OrderLists lists = book::DefaultOrderLists();
  const store::TOrders o = Order("Наложенный платеж", 300);
  const std::vector<DocumentLine> lines = DocumentLines(o, lists, false);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Cp1251ToUtf8(lines[1].name), "+ 10% за оплату курьеру наличными при получении");
  EXPECT_EQ(lines[1].total, 100);
  EXPECT_EQ(Cp1251ToUtf8(lines[2].name), "Возмещение доставки (Тверь)");
  EXPECT_EQ(lines[2].quantity, 1);
  EXPECT_EQ(lines[2].price, 300);
  // goodsOnly drops both the surcharge and the delivery lines.
  EXPECT_EQ(DocumentLines(o, lists, true).size(), 1u);
  // Full prepayment and no delivery line: the goods alone.
  EXPECT_EQ(DocumentLines(Order("100%", -1), lists, false).size(), 1u);
  // A delivery price of 0 still has its line.
  EXPECT_EQ(DocumentLines(Order("100%", 0), lists, false).size(), 2u);
}

// The company data is one CRLF-separated text; the director line carries a leading space, which
// DirectorName trims before the "(".
TEST(LegalEntity, DirectorLineSplitsIntoNameTitleAndBasis) {
  store::TUsers u;
  u.inUse = 1;
  u.data[store::kCompanyData - 1] = util::Utf8ToCp1251(
      "ООО Ромашка\r\n+7 495\r\n123456\r\nМосква, ул. Ленина, 1\r\nСбербанк\r\n7701/7701\r\n0042\r\n"
      " Иванов И.И. (Генеральный директор), Устава\r\n\r\n\r\n/%CompanyNumber%/0");
  const LegalEntity e = LegalEntityOf(&u);
  EXPECT_EQ(Cp1251ToUtf8(e.name), "ООО Ромашка");
  EXPECT_EQ(Cp1251ToUtf8(e.AddressText()), "123456, Москва, ул. Ленина, 1");
  EXPECT_EQ(Cp1251ToUtf8(e.DirectorName()), "Иванов И.И.");
  EXPECT_EQ(Cp1251ToUtf8(e.DirectorTitle()), "Генеральный директор");
  EXPECT_EQ(Cp1251ToUtf8(e.DirectorAuthority()), "Устава");

  // A director line with no "(" or "," is all name; title and authority stay empty. A null client
  // gives an empty entity.
  LegalEntity plain;
  plain.director = util::Utf8ToCp1251("Петров П.П.");
  EXPECT_EQ(Cp1251ToUtf8(plain.DirectorName()), "Петров П.П.");
  EXPECT_EQ(plain.DirectorTitle(), "");
  EXPECT_EQ(plain.DirectorAuthority(), "");
  EXPECT_EQ(LegalEntityOf(nullptr).name, "");
}

// A text shorter than the limit stays whole (31 < 32); a text as long as the limit is already cut.
TEST(EnvelopeAddress, ExactlyTheLimitIsSplitOneShorterIsNot) {
  const std::string shorter(31, 'a');
  EXPECT_EQ(SplitEnvelopeAddress(shorter, 32), std::make_pair(shorter, std::string()));
  const std::string exact = "Tver, Lenina street 12, flat 4X";  // 31
  const std::string at = exact + "Y";                              // 32
  // Scanning back from 32, the last space follows "flat", so the first part keeps 29 characters
  // and "4XY" moves to the second.
  EXPECT_EQ(SplitEnvelopeAddress(at, 32), std::make_pair(std::string("Tver, Lenina street 12, flat "), std::string("4XY")));
  // No space or comma before the limit: cut at the limit.
  const std::string solid(40, 'b');
  // With no space or comma among 40 'b's, the cut falls at the limit: 38 characters.
  EXPECT_EQ(SplitEnvelopeAddress(solid, 38).first.size(), 38u);
}

TEST(WaybillPages, TwentyShortLinesBreakOnceBeforeLineSeventeen) {
  // Twenty short lines: n must exceed 8 and, not being last, exceed 16, so the first such n is 17.
  EXPECT_EQ(WaybillPageBreak(std::vector<bool>(20, false)), 17);
  EXPECT_EQ(WaybillPageBreak(std::vector<bool>(8, false)), 0);
  // Nine lines: at n = 9 the count exceeds 8 and it is the last line, so the break comes before
  // it.
  EXPECT_EQ(WaybillPageBreak(std::vector<bool>(9, false)), 9);  // the last line starts the second page
  std::vector<bool> tall(12, false);
  tall[0] = tall[1] = tall[2] = tall[3] = true;  // four tall rows take the room of four lines
  EXPECT_EQ(WaybillPageBreak(tall), 12);
  EXPECT_EQ(WaybillPageBreak({}), 0);
}

TEST(LongDate, GenitiveMonth) {
  // The day keeps a leading zero and the month is in the genitive form.
  EXPECT_EQ(Cp1251ToUtf8(LongDate(util::EncodeDate(2026, 12, 7))), "07 декабря 2026 г.");
  EXPECT_EQ(Cp1251ToUtf8(LongDate(util::EncodeDate(2024, 5, 31))), "31 мая 2024 г.");
}

TEST(RequestedDocuments, ByPaymentChannelMethodAndSource) {
  const book::OrderLists lists = book::DefaultOrderLists();
  // Picks the payment method and channel by index from the default lists and sets the order's
  // source.
  auto order = [&](size_t method, size_t channel, uint8_t source) {
    store::TOrders o;
    o.source = source;
    o.data[store::kPaymentMethod - 1] = lists.paymentMethods[method];
    o.data[store::kPaymentChannel - 1] = lists.paymentChannels[channel];
    return o;
  };
  using V = std::vector<DocumentKind>;
  // Source 2 yields the service acts and the outgoing envelope; source 1 yields the waybill set,
  // which grows with the courier act and the cash blank for the second method and channel.
  EXPECT_EQ(RequestedDocuments(order(0, 0, 2), lists), (V{kServiceAct, kServiceActContract, kEnvelopeFromUs}));
  EXPECT_EQ(RequestedDocuments(order(0, 0, 1), lists), (V{kWaybill, kDeliveryBlank, kGoodsList, kGuarantee}));
  EXPECT_EQ(RequestedDocuments(order(1, 1, 1), lists),
            (V{kWaybill, kCourierAct, kDeliveryBlankCash, kGoodsList, kGuarantee}));
  EXPECT_EQ(RequestedDocuments(order(0, 2, 1), lists), (V{kWaybillCompany, kEnvelopeToUs, kDeliveryBlank, kGoodsList}));
}

TEST(DocumentValues, InvoiceAmountIsTheDeliveryForCashOnDelivery) {
  // With a comma separator, amounts read like "1 400,00": a space between thousands and two
  // decimals.
  util::ScopedDecimalSeparator comma(',');
  const store::TOrders o = Order("Наложенный платеж", 300);
  DocumentInput in;
  in.order = &o;
  in.lists = book::DefaultOrderLists();
  in.displayName = util::Utf8ToCp1251("Анна Петрова");
  in.today = util::EncodeDate(2026, 12, 17);
  const DocumentPlaces p = DocumentValues(kInvoice, in);
  // For cash on delivery the amount in words is the delivery (300) while the total is 1100 + 300.
  EXPECT_EQ(p.values.at("amountW"), "Триста руб. 00 коп.");
  EXPECT_EQ(p.values.at("total"), "1 400,00");
  EXPECT_EQ(p.values.at("date"), "17.12.26");
  // With no client, and so no legal entity, the company place falls back to the display name.
  EXPECT_EQ(p.values.at("company"), "Анна Петрова");  // no legal entity: the display name
  ASSERT_EQ(p.lines.size(), 3u);
  EXPECT_EQ(p.lines[0].at("sum"), "1 000,00");
  EXPECT_EQ(p.lines[0].at("qty"), "2");

  // On the company waybill the serial goes on a second line of the name, so only the first line,
  // which has a serial, is tall.
  const DocumentPlaces sheet = DocumentValues(kWaybillCompany, in);
  EXPECT_EQ(sheet.lines[0].at("name"), "Модем\r\n(с/н: SN1)");
  EXPECT_EQ(sheet.tallLines, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(sheet.values.at("lineCountW"), "Три");
  // invoiceDate is left at 0, so there is no stored invoice to name as the basis.
  EXPECT_EQ(sheet.values.at("basis"), "");  // no stored invoice
}

TEST(DocumentFileName, KeepsTheNamesWithTheNewEndingAndNeverLeavesTheFolder) {
  store::TOrders o;
  o.data[store::kOrderNumber - 1] = "12/3";
  // The "/" in the order number becomes "_", so the file name never points into another folder.
  EXPECT_EQ(Cp1251ToUtf8(DocumentFileName(kWaybill, o, "")), "12_3 накладная.docx");
  EXPECT_EQ(Cp1251ToUtf8(DocumentFileName(kWaybillCompany, o, "")), "12_3 накладная.xlsx");
  EXPECT_EQ(Cp1251ToUtf8(DocumentFileName(kBankReceipt, o, "")), "12_3 сбербанк квитанция.docx");
  EXPECT_EQ(Cp1251ToUtf8(DocumentFileName(kDeliveryBlank, o, util::Utf8ToCp1251("Петрова"))),
            "ООО-100%-Петрова.docx");
  // A pickup request has no file name, and an envelope to us is not stored.
  EXPECT_EQ(DocumentFileName(kPickupRequest, o, ""), "");
  EXPECT_TRUE(IsStoredDocument(kGuarantee));
  EXPECT_FALSE(IsStoredDocument(kEnvelopeToUs));
}

}  // namespace
}  // namespace vondrel::documents
