// The order sources whose mails and export files become orders: for each of
// sources 1..4 a label (text and terminator) and an export column key per
// field code, the source's name, its sender addresses and subject prefix;
// and the parsed-order dictionary the recognition fills. Pure data; any
// thread for separate objects.
#pragma once
#include <array>
#include <string>

namespace vondrel::book {

// Field codes 1..85 of the parsed-order dictionary. 1..18 are the client's
// contact block, 1..41 the order's data fields (store::DataCode names 1..18).
constexpr int kParsedCodes = 85;
enum ParsedCode : int {
  kCodeName = 1, kCodeCompany = 2, kCodeCity = 3, kCodeAddress = 4, kCodePhone = 5, kCodeOrderNumber = 6,
  kCodePaymentChannel = 8, kCodeProductName = 9, kCodeState = 11, kCodeFirstName = 15, kCodeLastName = 16,
  kCodeRegion = 17, kCodeZip = 18, kCodeReferrer = 21, kCodeReceivedVia = 22, kCodeEmail = 30,
  kCodeShipName = 31, kCodeShipAddress = 36, kCodeShipFirstName = 38, kCodeShipLastName = 39,
  kCodeCountry = 43, kCodeProductId = 44, kCodeIp = 47, kCodeAddress1 = 48, kCodeAddress2 = 49,
  kCodeAddress3 = 50, kCodeQuantity = 51, kCodeDate = 52, kCodeTotal = 54, kCodeProfit = 55, kCodeTax = 56,
  kCodeDeliveryPayment = 57, kCodeAffiliate = 60, kCodeAffiliateId = 61, kCodeOffer = 62,
  kCodeAffiliateFee = 64, kCodeShipAddress1 = 80, kCodeShipAddress2 = 81, kCodeCookie = 84,
};

// The dictionary: slot [code] for codes 1..85; slot 0 is unused.
using ParsedOrder = std::array<std::string, kParsedCodes + 1>;

// The longest text a dictionary slot keeps: whatever a mail or a file holds
// beyond it is cut, so that no name outgrows what a record can store.
constexpr size_t kMaxParsedText = 1000;

struct TParseData {
  std::string label;       // "" : the code is not parsed by label
  std::string terminator;  // where the value ends
};

struct TParseOrderD {
  std::string name;
  std::string sender1, sender2;  // "" : not set
  std::string subjectPrefix;     // "" : none
  std::array<TParseData, kParsedCodes + 1> labels;
  std::array<std::string, kParsedCodes + 1> keys;  // export column keys
};

// Sources 1..4 (slot 0 unused).
constexpr int kOrderSourceCount = 4;
using OrderSourceDefs = std::array<TParseOrderD, kOrderSourceCount + 1>;

// The built-in definitions: sources 1 and 2 empty, 3 "RegNow" and 4
// "RegSoft" with their labels and keys; no sender addresses (settings).
OrderSourceDefs BuiltInOrderSources();

}  // namespace vondrel::book
