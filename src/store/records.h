// The record types of every stored kind, with their fields in stored order.
// Field meanings belong to the owning modules; this header fixes only what is
// kept and in which order it is written. Texts are cp1251 bytes.
//
// Block-framed records (kinds 0-8) carry `filePosition`: the file offset of
// their block's inUse byte, or a value below 8 when never written.
// "4 bytes" fields that no module interprets are carried through as uint32_t.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "util/big_time.h"

namespace vondrel::store {

using util::BigTime;

// Number of contact/data fields kept per client (codes 1..18) and order (codes 1..41).
// data[code - 1] holds the text of a code.
constexpr int kUserDataFields = 18;
constexpr int kOrderDataFields = 41;

// Codes of the shared contact block (1..18) and the order-only codes used by name.
enum DataCode : int {
  kName = 1, kCompany, kCity, kAddress, kPhone, kOrderNumber, kPaymentMethod,
  kPaymentChannel, kGoodsText, kWaybill, kState, kNotes, kSite, kCompanyData,
  kFirstName, kLastName, kRegion, kZip,
};

// One history entry of a client or an order.
struct TMO {
  double when = 0;
  int32_t mailIndex = -1;
  int32_t orderIndex = -1;
  std::string kind;
  std::string text;
  bool operator==(const TMO&) const = default;
};

// One recipient of a mass mailing.
struct TMassEntry {
  uint8_t pending = 0;
  int32_t client = -1;
  int32_t order = -1;
  bool operator==(const TMassEntry&) const = default;
};

// Kind 0, "Mail".
struct TMails {
  uint8_t inUse = 0;
  double date = 0;
  uint8_t unread = 0;
  int32_t client = -1;
  int32_t order = -1;
  uint8_t folder = 0;
  uint8_t homeFolder = 0;
  uint8_t charset = 0;
  int32_t replyMail = -1;
  uint8_t hold = 0;
  std::string rawRecipients;
  std::string rawFrom;
  std::string subject;
  std::string body;
  std::string htmlBody;
  std::string rawHeaders;
  std::string massHistory;
  int32_t fromLink = -1;
  uint8_t receiptRequested = 0;
  std::vector<int32_t> toLinks;
  std::vector<int32_t> ccLinks;
  std::vector<int32_t> bccLinks;
  std::vector<int32_t> attachmentList;
  uint8_t massMode = 0;
  std::vector<TMassEntry> massList;

  int32_t filePosition = -1;  // not stored
  bool operator==(const TMails&) const = default;
};

// Kind 1, "User" (client).
struct TUsers {
  uint8_t inUse = 0;
  uint8_t hasNews = 0;
  uint8_t group = 3;
  double registered = 0;
  double lastActivity = 0;
  double sentDate = 0;
  double deliveredDate = 0;
  int32_t timeOffset = 1000;  // minutes; 1000 = unknown
  uint8_t country = 255;      // 255 = none
  float lastOrderSum = 0;
  float lastDeliveryCost = 0;
  uint32_t clientValueA = 0;  // carried through
  uint32_t clientValueB = 0;  // carried through
  std::string folder;
  std::vector<int32_t> emails;
  std::array<std::string, kUserDataFields> data;  // contact block, data[code - 1]
  std::vector<int32_t> ips;
  std::vector<std::string> cookies;
  std::vector<TMO> history;

  int32_t historyIndex = -1;  // not stored
  int32_t filePosition = -1;  // not stored
  bool operator==(const TUsers&) const = default;
};

// One goods line of an order.
struct TOrderGood {
  int32_t goodsIndex = -1;
  int32_t quantity = 0;
  float unitPrice = 0;
  float lineTotal = 0;
  float lineWeight = 0;
  uint8_t lineKind = 0;
  std::string name;
  std::string serial;
  bool operator==(const TOrderGood&) const = default;
};

// Kind 2, "Order".
struct TOrders {
  uint8_t inUse = 0;
  double created = 0;
  float sum = 0;
  double sentDate = 0;
  double deliveredDate = 0;
  float ourDeliveryCost = 0;
  uint8_t waybillsReturned = 0;
  int32_t companyIndex = -1;
  uint8_t country = 255;
  float weight = 0;
  int32_t quantity = 0;
  float reportedTotal = 0;
  float reportedProfit = 0;
  float tax = 0;
  float affiliateFee = 0;
  float profit = 0;
  float total = 0;
  float surcharge = 0;
  float deliveryPrice = 0;
  float totalWithDelivery = 0;
  uint8_t orderFolder = 0;
  uint8_t source = 0;
  uint8_t deliveryService = 0;
  int32_t ip = 0;
  int32_t affiliateIndex = -1;
  int32_t offerIndex = -1;
  int32_t productIndex = -1;
  std::array<std::string, kOrderDataFields> data;  // data[code - 1]
  std::vector<TOrderGood> lines;
  std::vector<TMO> history;

  int32_t historyIndex = -1;  // not stored
  int32_t filePosition = -1;  // not stored
  bool operator==(const TOrders&) const = default;
};

// Kind 3, "Link": one e-mail address with its display name.
struct TLinks {
  uint8_t inUse = 0;
  std::string name;
  std::string address;

  int32_t filePosition = -1;
  bool operator==(const TLinks&) const = default;
};

// Kind 4, "Attachment".
struct TAttachments {
  uint8_t inUse = 0;
  int32_t offset = 0;
  int32_t size = 0;
  int32_t container = 0;
  std::string fileName;

  int32_t filePosition = -1;
  bool operator==(const TAttachments&) const = default;
};

// Kinds 5 "Affiliate" and 6 "Offer".
struct TAffiliates {
  uint8_t inUse = 0;
  std::string name;
  std::string code;

  int32_t filePosition = -1;
  bool operator==(const TAffiliates&) const = default;
};

// Aliases are indexed by registration-service number; services 1 and 2 are
// never stored, services 3 and 4 are (the count is written as 4).
constexpr int kAliasSlots = 5;
constexpr uint8_t kAliasCountWritten = 4;

// Kind 7, "Good2" (product).
struct TGoods2 {
  uint8_t inUse = 0;
  std::string name;
  std::array<std::string, kAliasSlots> alias;  // alias[service]

  int32_t filePosition = -1;
  bool operator==(const TGoods2&) const = default;
};

// Kind 8, "Good" (goods item).
struct TGoods {
  uint8_t inUse = 0;
  int32_t stock = 0;
  uint8_t hidden = 0;
  int32_t typeIndex = -1;
  uint8_t isService = 0;
  std::array<std::string, kAliasSlots> alias;  // alias[service]; carried through
  float price = 0;
  float secondPrice = 0;
  float cost = 0;
  float weight = 0;
  uint32_t goodsSpare = 0;  // carried through
  std::string name;
  std::string parsingName;
  std::string notes;
  std::string kit;
  std::string warning;
  std::string originCountry;
  std::string customsDeclaration;
  std::string priceImage;
  std::string mainImage;
  std::string bigImage;
  std::string link;
  std::string variants;

  int32_t filePosition = -1;
  bool operator==(const TGoods&) const = default;
};

// Kind 9, "Referer": one recently opened referer link.
struct TRefererEntry {
  int32_t day = 0;       // whole-day number of the date it was last opened
  std::string url;
  std::string display;   // not stored; derived from url when loading
  bool operator==(const TRefererEntry&) const = default;
};
constexpr int kMaxReferers = 1001;

// Kind 10, "Note".
struct TNote {
  int32_t day = 0;
  std::array<uint8_t, 4> ip{};  // dotted-text order; 0.0.0.0 = none
  uint8_t parts = 4;
  std::string host;
  std::string cookie;
  std::string text;
  bool operator==(const TNote&) const = default;
};
constexpr int kMaxNotes = 1000;

// Kind 12, "Line" (mail template).
struct TLines {
  uint8_t inUse = 0;
  std::string name;
  std::string subject;
  std::string text;
  int32_t colour = 0;
  uint8_t kind = 0;
  int32_t type = 0;
  bool operator==(const TLines&) const = default;
};

// Kind 13, "Money" (money operation).
struct TMoneys {
  uint8_t inUse = 0;
  uint8_t marked = 0;
  double date = 0;
  std::string name;
  std::string note;
  float unitPrice = 0;
  float amount = 0;
  int32_t goodsIndex = -1;
  int32_t orderIndex = -1;
  int32_t count = 0;
  uint32_t moneyValueA = 0;  // carried through
  uint32_t moneyValueB = 0;  // carried through
  uint8_t type = 0;
  int32_t categoryIndex = -1;
  bool operator==(const TMoneys&) const = default;
};

// One row of a price list.
struct TStringPrice {
  int32_t goodsIndex = -1;
  uint32_t rowValue = 0;  // carried through
  uint8_t enabled = 0;
  uint8_t kit = 0;
  uint8_t addName = 0;
  uint8_t rowFlag = 0;    // carried through
  std::string name;
  std::string description;
  std::string code;
  bool operator==(const TStringPrice&) const = default;
};

// One price list.
struct TPrices {
  std::string name;
  std::vector<TStringPrice> rows;
  bool operator==(const TPrices&) const = default;
};

// Kind 14, "Price": the price lists and the four paths of the price page.
struct TPriceBook {
  std::vector<TPrices> lists;
  std::string templatePath;
  std::string goodsBlocksPath;
  std::string objectBlocksPath;
  std::string outputPath;
  bool operator==(const TPriceBook&) const = default;
};

// A hosting profile or a mail account (both are kept as TDownloads; each
// uses its own subset of the fields).
struct TDownloads {
  uint8_t inUse = 0;
  std::string name;
  // hosting profile
  std::string host;
  std::string user;      // also mail account
  std::string password;  // also mail account
  uint8_t viaFtp = 0;
  uint8_t viaUrl = 0;
  uint8_t profileFlag = 0;  // carried through
  std::string directory;
  std::string files;
  std::string url;
  uint8_t timeCorrectionOn = 0;
  int32_t correctionHours = 0;
  // mail account
  std::string pop;
  std::string smtp;
  std::string header;
  std::string signature;
  std::string email;
  int32_t identity = -1;  // address-book link
  uint8_t receive = 0;
  uint8_t headersOnly = 0;
  bool operator==(const TDownloads&) const = default;
};

// Data-file entry kept only to be written back.
struct TReservedProfile {
  std::array<std::string, 7> texts;  // scrambled on disk
  int32_t value = 0;
  uint8_t flag = 0;
  bool operator==(const TReservedProfile&) const = default;
};

// Catalogue entry of a log file or a month file.
struct TLogFile2 {
  std::string path;
  std::string head;
  uint8_t active = 0;
  uint8_t seen = 0;
  int64_t fileSize = 0;
  int64_t remoteSize = 0;
  double date = 0;
  bool operator==(const TLogFile2&) const = default;
};

constexpr int kViewPositions = 10;

// A site.
struct TAccounts {
  std::string name;  // empty = deleted slot
  int32_t hostingIndex = -1;
  int32_t scrollPosition = 0;
  std::string ownUrl;
  std::string insert1;
  std::string insert2;
  uint8_t ownUrlOn = 0;
  uint8_t siteFlag = 0;  // carried through
  uint8_t ownFilesOn = 0;
  std::string ownFiles;
  std::array<int32_t, kViewPositions> viewPosition{};
  std::vector<TLogFile2> logFiles;
  std::vector<TLogFile2> logBases;
  std::vector<std::string> siteList;  // carried through
  BigTime readInterval;

  std::string domain;  // not stored; lower-case name
  bool operator==(const TAccounts&) const = default;
};

// An order-number or contract-number counter of a company.
struct TNumber {
  uint8_t fromServer = 0;
  int32_t counter = 0;
  std::string prefix;
  std::string suffix;
  std::string serverUrl;
  bool operator==(const TNumber&) const = default;
};

// A seller's company.
struct TCompanys {
  uint8_t inUse = 0;
  std::string name;
  std::string files;
  float tax = 0;
  int32_t companyValue = 0;  // carried through
  TNumber orderNumber;
  TNumber contractNumber;
  bool operator==(const TCompanys&) const = default;
};

// A window's saved placement.
struct TFSizes {
  std::string formName;
  uint8_t maximized = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const TFSizes&) const = default;
};

// A colour-list entry (name empty = free slot); colour is 0x00BBGGRR.
struct TSC {
  std::string name;
  int32_t colour = 0;
  bool operator==(const TSC&) const = default;
};

// One flag-value list entry.
struct TFlagValue {
  uint8_t flag = 0;
  int32_t value = 0;
  bool operator==(const TFlagValue&) const = default;
};

}  // namespace vondrel::store
