// Records with every stored field set to a non-default value, for the
// round-trip tests. Test-only header.
#pragma once
#include <string>

#include "store/data_file.h"
#include "store/records.h"
#include "util/cp1251.h"

namespace vondrel::store::testing {

// Makes each text distinct per field and per seed: the tag, a dash, the seed, then a fixed suffix,
// so T(2, "kind") begins with "kind-2" and a field swapped with another or saved under the wrong
// seed fails the comparison.
inline std::string T(int seed, const char* what) {
  return std::string(what) + "-" + std::to_string(seed) + RU(" Ёж");
}

// Values follow TMO's member order; seed 1 gives when 40001.25, mailIndex 4 and orderIndex 5.
inline TMO FullMO(int s) { return TMO{40000.25 + s, 3 + s, 4 + s, T(s, "kind"), T(s, "text")}; }

// Sets every stored field away from its default; filePosition stays -1, the value a decoded record
// also gets since it is not stored, so == can compare the round trip.
inline TMails FullMail(int s) {
  TMails m;
  m.inUse = 1; m.date = 45000.5 + s; m.unread = 1; m.client = 7 + s; m.order = 8 + s;
  m.folder = 2; m.homeFolder = 1; m.charset = 3; m.replyMail = 9 + s; m.hold = 1;
  m.rawRecipients = T(s, "rcpt"); m.rawFrom = T(s, "from"); m.subject = T(s, "subj");
  m.body = T(s, "body"); m.htmlBody = T(s, "<b>"); m.rawHeaders = T(s, "hdr");
  m.massHistory = T(s, "mass"); m.fromLink = 11 + s; m.receiptRequested = 1;
  // The four index lists have lengths 3, 1, 2 and 3, so a count written for the wrong list shows
  // up.
  m.toLinks = {1, 2, s}; m.ccLinks = {3}; m.bccLinks = {4, 5}; m.attachmentList = {6, 7, 8};
  // The second entry keeps pending 0 and client -1, so defaults inside a list are covered too.
  m.massMode = 2; m.massList = {{1, 2, 3}, {0, -1, 5 + s}};
  return m;
}

inline TUsers FullUser(int s) {
  TUsers u;
  u.inUse = 1; u.hasNews = 1; u.group = 2; u.registered = 41000.5 + s; u.lastActivity = 42000.25;
  u.sentDate = 43000; u.deliveredDate = 43001; u.timeOffset = -180 + s; u.country = 7;
  // 0xDEADBEEF is above INT32_MAX, checking that the carried-through value keeps all 32 unsigned
  // bits.
  u.lastOrderSum = 12.5f; u.lastDeliveryCost = 3.25f; u.clientValueA = 0xDEADBEEF;
  u.clientValueB = 0x01020304; u.folder = T(s, "folder"); u.emails = {4, 5, s};
  // Seeds s + i give each of the 18 data fields its own text, so slots cannot be confused.
  for (int i = 0; i < kUserDataFields; ++i) u.data[i] = T(s + i, "d");
  // The empty second cookie checks that an empty text inside a list survives.
  u.ips = {0x0100007F}; u.cookies = {T(s, "c1"), ""}; u.history = {FullMO(s), FullMO(s + 1)};
  return u;
}

inline TOrders FullOrder(int s) {
  TOrders o;
  o.inUse = 1; o.created = 44000.75 + s; o.sum = 99.5f; o.sentDate = 44001; o.deliveredDate = 44002;
  o.ourDeliveryCost = 4.5f; o.waybillsReturned = 1; o.companyIndex = 2 + s; o.country = 33;
  o.weight = 1.25f; o.quantity = 3; o.reportedTotal = 10; o.reportedProfit = 8; o.tax = 1;
  o.affiliateFee = 0.5f; o.profit = 7; o.total = 20; o.surcharge = 2; o.deliveryPrice = 5;
  o.totalWithDelivery = 25; o.orderFolder = 3; o.source = 4; o.deliveryService = 5;
  o.ip = 0x0A000001; o.affiliateIndex = 1 + s; o.offerIndex = 2; o.productIndex = 3;
  for (int i = 0; i < kOrderDataFields; ++i) o.data[i] = T(s + i, "o");
  // The second line is a default TOrderGood next to a fully set one.
  o.lines = {TOrderGood{2, 3, 4.5f, 13.5f, 0.5f, 1, T(s, "line"), T(s, "serial")}, TOrderGood{}};
  o.history = {FullMO(s)};
  return o;
}

inline TLinks FullLink(int s) { TLinks l; l.inUse = 1; l.name = T(s, "name"); l.address = T(s, "a@b"); return l; }

inline TAttachments FullAttachment(int s) {
  TAttachments a; a.inUse = 1; a.offset = 100 + s; a.size = 200; a.container = 3;
  a.fileName = T(s, "file.txt"); return a;
}

inline TAffiliates FullAffiliate(int s) {
  TAffiliates a; a.inUse = 1; a.name = T(s, "aff"); a.code = T(s, "code"); return a;
}

inline TGoods2 FullGood2(int s) {
  // Only aliases 3 and 4 are set: records.h says services 1 and 2 are never stored, so values
  // there would not come back.
  TGoods2 g; g.inUse = 1; g.name = T(s, "product"); g.alias[3] = T(s, "a3"); g.alias[4] = T(s, "a4");
  return g;
}

inline TGoods FullGood(int s) {
  TGoods g;
  g.inUse = 1; g.stock = 5 + s; g.hidden = 1; g.typeIndex = 2; g.isService = 1;
  g.alias[3] = T(s, "a3"); g.alias[4] = T(s, "a4"); g.price = 1.5f; g.secondPrice = 2.5f;
  g.cost = 0.75f; g.weight = 0.125f; g.goodsSpare = 0xCAFEBABE;
  int i = 0;
  // The twelve texts are set through pointers, taking seeds s to s + 11 in stored order.
  for (std::string* t : {&g.name, &g.parsingName, &g.notes, &g.kit, &g.warning, &g.originCountry,
                         &g.customsDeclaration, &g.priceImage, &g.mainImage, &g.bigImage, &g.link,
                         &g.variants})
    *t = T(s + i++, "g");
  return g;
}

inline BigTime FullInterval(int s) { return BigTime{0, 40000.0 + s, 40100.5, 2, 1}; }

inline TLogFile2 FullLogFile(int s) {
  // fileSize is above 2^32, so a size cut to 32 bits would fail.
  return TLogFile2{T(s, "/logs/a.log"), T(s, "head"), 1, 1, 5000000000LL + s, 77, 45000};
}

inline TDownloads FullHosting(int s) {
  TDownloads h;
  h.inUse = 1; h.name = T(s, "host"); h.host = "ftp.example.com"; h.user = T(s, "user");
  h.password = T(s, "pass"); h.viaFtp = 1; h.viaUrl = 1; h.profileFlag = 7; h.directory = "logs";
  h.files = "%site%"; h.url = "http://%host%:2082/"; h.timeCorrectionOn = 1; h.correctionHours = 3;
  return h;
}

inline TDownloads FullMailAccount(int s) {
  TDownloads m;
  m.inUse = 1; m.name = T(s, "acct"); m.pop = "pop.example.com"; m.smtp = "smtp.example.com";
  // The signature holds a CR LF pair, so line breaks inside a text are covered.
  m.user = T(s, "u"); m.password = T(s, "p"); m.header = T(s, "h"); m.signature = T(s, "sig\r\nx");
  m.email = "me@example.com"; m.identity = 4 + s; m.receive = 1; m.headersOnly = 1;
  return m;
}

inline TAccounts FullSite(int s) {
  TAccounts a;
  // domain is not stored; it is set to the lower-case name because records.h says it holds that,
  // so a decoded site can compare equal.
  a.name = "Site" + std::to_string(s) + ".COM"; a.domain = "site" + std::to_string(s) + ".com";
  a.hostingIndex = 1; a.scrollPosition = 33;
  a.ownUrl = T(s, "url"); a.insert1 = T(s, "i1"); a.insert2 = T(s, "i2"); a.ownUrlOn = 1;
  a.siteFlag = 9; a.ownFilesOn = 1; a.ownFiles = T(s, "files");
  for (int i = 0; i < kViewPositions; ++i) a.viewPosition[i] = i * 10 + s;
  a.logFiles = {FullLogFile(s), FullLogFile(s + 1)}; a.logBases = {FullLogFile(s + 2)};
  a.siteList = {T(s, "x"), T(s, "y")}; a.readInterval = FullInterval(s);
  return a;
}

inline ProgramData FullProgramData() {
  ProgramData d;
  d.lastSaved = 45123.5;
  d.mainMailAccount = 1;
  TReservedProfile rp;
  for (int i = 0; i < 7; ++i) rp.texts[i] = T(i, "reserved");
  rp.value = 17; rp.flag = 1;
  d.reservedProfiles = {rp};
  d.hostingProfiles = {FullHosting(0), FullHosting(1)};
  d.mailAccounts = {FullMailAccount(0), FullMailAccount(1)};
  d.sites = {FullSite(0), FullSite(1)};
  d.siteOrder = {0, 1};
  TCompanys c;
  c.inUse = 1; c.name = T(0, "co"); c.files = T(0, "dir"); c.tax = 0.13f; c.companyValue = 5;
  c.orderNumber = TNumber{1, 100, "A-", "-Z", "http://n/"};
  c.contractNumber = TNumber{0, 7, "C", "", ""};
  d.companies = {c};
  d.windowPlacements = {TFSizes{"TUser", 1, 10, 20, 300, 400}};
  // Pair i holds {i, -i}, so pair 0 is {0, 0} and later pairs mix signs.
  for (int i = 0; i < kListPositionPairs; ++i) d.listPositions[i] = {i, -i};
  // Starting at 1 leaves folders[0] at its default.
  for (int i = 1; i < kFolderCount; ++i) d.folders[i] = T(i, "/folder");
  for (int m = 0; m < kLayoutModes; ++m) {
    d.layouts[m].modeValue = m + 1;
    // Widths are m * 100 + c2, so for example mode 1, column 2 would hold 102 and cells differ.
    for (int c2 = 0; c2 < kLayoutColumns; ++c2) d.layouts[m].widths[c2] = m * 100 + c2;
  }
  for (int i = 0; i < kReportSlots; ++i) {
    TReportSlot& r = d.reportSlots[i];
    r.period = i; r.reportType = 2; r.interval = FullInterval(i);
    for (int k = 0; k < 7; ++k) r.selections[k] = TReportSlotItem{T(k, "sum"), k - 2, {{1, k}, {0, 9}}};
  }
  for (int i = 0; i < kReadIntervals; ++i) d.readIntervals[i] = FullInterval(10 + i);
  d.folderLists.clientFolders[0] = {1, 2}; d.folderLists.mailFolders[4] = {3};
  d.folderLists.orderFolders[2] = {4}; d.folderLists.goodsLists[1] = {5, 6};
  d.folderLists.templateFolders[3] = {7}; d.folderLists.moneyFolders[0] = {8, 9, 10};
  for (int i = 0; i < kSettingsCount; ++i)
    d.settings[i] = TSetting{1, 1000 + i, -i, T(i, "st"), T(i, "st2")};
  // Set after the loop, overriding the 1000 + index value the loop gave it.
  d.settings[kSetSizeUnit].value = 1024;
  for (int i = 0; i < kColourCount; ++i) d.colours[i] = 0x010203 * i;
  // The empty-named middle entry is a free slot, which the round trip must keep in place.
  d.colourLists[0] = {TSC{RU("Заказ"), 0x0000FF}, TSC{"", 0}, TSC{"Paid", 0x00FF00}};
  d.colourLists[1] = {TSC{"Type", 1}};
  d.colourLists[2] = {TSC{"Tpl", 2}};
  d.colourLists[3] = {TSC{"Money", 3}};
  d.stateNames = {RU("Заказ"), "", "Paid"};
  d.searchHistory = {"find me", T(0, "q")};
  return d;
}

}  // namespace vondrel::store::testing
