/*
 * Builds the built-in definitions of the two named sources from one table. Each row gives a field
 * code and, for each source, the mail label that introduces the value and the export column key
 * that holds it. BuiltInOrderSources names sources 3 and 4, walks the rows once and writes both
 * sources' label and key into the slot of that row's code. Sources 1 and 2, the sender addresses
 * and the subject prefixes stay default (empty), and SetOrderSenders fills the senders later from
 * settings.
 */
#include "book/order_import/order_sources.h"

namespace vondrel::book {
namespace {

// One row of the built-in table: the code, the RegNow and RegSoft labels and
// their export column keys (nullptr: none).
struct Row {
  int code;
  const char* regNowLabel;
  const char* regSoftLabel;
  const char* regNowKey;
  const char* regSoftKey;
};

// Codes rise but skip numbers such as 4, 7 and 10. A skipped code keeps an empty label and key in
// both sources, so neither mails nor exports fill it directly. Some labels appear under two codes,
// such as "City:" for 3 and 35 and "First Name:" for 15 and 38. RegSoft's label for code 1 starts
// with CR LF, unlike every other label. Every code lies in 1..85, within the 86-slot arrays.
constexpr Row kRows[] = {
    {1, nullptr, "\r\nName", nullptr, "Customer Name"},
    {2, "Company:", "Company", "company", "Company Name"},
    {3, "City:", "City", "city", "City"},
    {5, "Phone:", "Phone", "phone", "Phone Number"},
    {6, "RegNow OrderID:", "Order ID", "orderid", "Order ID"},
    {8, nullptr, nullptr, "payment_method", nullptr},
    {9, "Product Name:", "Product Name", nullptr, nullptr},
    {11, nullptr, nullptr, "status", nullptr},
    {15, "First Name:", nullptr, "fname", nullptr},
    {16, "Last Name:", nullptr, "lname", nullptr},
    {17, "State/Province:", "State", "state", "State"},
    {18, "Zip/Postal Code:", "Zip", "zip", "Zip"},
    {19, "Referrer:", nullptr, "referrer", nullptr},
    {20, "Custom Referrer:", nullptr, "custom_linkid", nullptr},
    {21, "Link Location:", "Referring URL", nullptr, "Order Referrer"},
    {22, nullptr, "Order Type", "received_via", nullptr},
    {23, nullptr, "Tracking ID", nullptr, "Tracking ID"},
    {24, nullptr, "Serial Number", "regcode", "Serial Number"},
    {25, nullptr, nullptr, "regname", nullptr},
    {26, nullptr, nullptr, "reginfo", nullptr},
    {27, "RegNow OrderItemID:", nullptr, "itemid", nullptr},
    {28, "User ID:", nullptr, "user", nullptr},
    {29, "Name On Card:", nullptr, nullptr, nullptr},
    {30, "Email Address:", "Email", "email", "E-Mail"},
    {32, "Company:", nullptr, "ship_company", nullptr},
    {33, "Email:", nullptr, "ship_email", nullptr},
    {34, "Country:", nullptr, "ship_country", nullptr},
    {35, "City:", nullptr, "ship_city", nullptr},
    {37, "Phone:", nullptr, "ship_phone", nullptr},
    {38, "First Name:", nullptr, "ship_fname", nullptr},
    {39, "Last Name:", nullptr, "ship_lname", nullptr},
    {40, "State/Province:", nullptr, "ship_state", nullptr},
    {41, "Zip/Postal Code:", nullptr, "ship_zip", nullptr},
    {43, "Country:", "Country Code", "country", "Country"},
    {44, "Item #:", "Product ID", "item", "Product ID"},
    {45, "Gift:", nullptr, nullptr, nullptr},
    {46, "Pickup:", nullptr, nullptr, nullptr},
    {47, "IP:", nullptr, "ip", "Order IP"},
    {48, "Address1:", "Address1", "add1", "Address 1"},
    {49, "Address2:", "Address2", "add2", "Address 2"},
    {50, nullptr, "Address3", nullptr, "Address 3"},
    {51, "Quantity:", "Quantity", "quantity", "Qty"},
    {52, "Date:", "Registration Date", "date", "Order Date"},
    {54, "Total:", "Registration Total", "total", "Total"},
    {55, "Profit:", nullptr, "orderitem_profit", nullptr},
    {56, "Tax:", "VAT Collected", nullptr, nullptr},
    {57, nullptr, nullptr, "payment_delivery_method", nullptr},
    {58, nullptr, nullptr, "buyer_vat_id", nullptr},
    {59, nullptr, nullptr, "item_status", nullptr},
    {60, "Affiliate:", nullptr, nullptr, nullptr},
    {61, nullptr, nullptr, "affiliateid", "Reseller ID"},
    {62, nullptr, nullptr, "offer_id", "Price Code"},
    {63, nullptr, nullptr, "delivered", nullptr},
    {64, nullptr, nullptr, "affiliate_fees", nullptr},
    {65, nullptr, nullptr, "transaction_fee", nullptr},
    {66, nullptr, nullptr, "accept_offers", nullptr},
    {67, nullptr, nullptr, "languageid", nullptr},
    {68, nullptr, nullptr, nullptr, "CD Purchase"},
    {70, nullptr, nullptr, "customer_bill_company", nullptr},
    {71, nullptr, nullptr, "customer_bill_email", nullptr},
    {72, nullptr, nullptr, "customer_bill_country", nullptr},
    {73, nullptr, nullptr, "customer_bill_city", nullptr},
    {75, nullptr, nullptr, "customer_bill_phone", nullptr},
    {76, nullptr, nullptr, "customer_bill_fname", nullptr},
    {77, nullptr, nullptr, "customer_bill_lname", nullptr},
    {78, nullptr, nullptr, "customer_bill_state", nullptr},
    {79, nullptr, nullptr, "customer_bill_zip", nullptr},
    {80, "Address1:", nullptr, "ship_add1", nullptr},
    {81, "Address2:", nullptr, "ship_add2", nullptr},
    {82, nullptr, nullptr, "customer_bill_add1", nullptr},
    {83, nullptr, nullptr, "customer_bill_add2", nullptr},
    {85, nullptr, nullptr, "currency", nullptr},
};

// A null label or key leaves that slot empty, so the source does not read the code by label or by
// column.
void Put(TParseOrderD& d, int code, const char* label, const char* key) {
  // Every label ends at "\r", the first byte of the mail's CR LF line end.
  if (label) d.labels[code] = {label, "\r"};
  if (key) d.keys[code] = key;
}

}  // namespace

OrderSourceDefs BuiltInOrderSources() {
  OrderSourceDefs defs;
  defs[3].name = "RegNow";
  defs[4].name = "RegSoft";
  // Both sources are written in the same pass, each from its own pair of columns.
  for (const Row& r : kRows) {
    Put(defs[3], r.code, r.regNowLabel, r.regNowKey);
    Put(defs[4], r.code, r.regSoftLabel, r.regSoftKey);
  }
  return defs;
}

}  // namespace vondrel::book
