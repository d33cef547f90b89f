/*
 * Encodes and decodes the program Data file's seventeen sections in one fixed order, which
 * EncodeProgramData and ReadSections must keep in step field by field. Profile and account texts
 * are stored scrambled, and a password is scrambled unless it is the keyring marker, which is kept
 * as it is. Decoding resets the data and reads every section without checking after each field,
 * since a failed Reader keeps returning zero or empty values. It then post-processes even after a
 * failure: it fixes the main mail account, the size unit, the state names and the site order, and
 * runs the hooks other modules supplied.
 */
#include "store/data_file.h"

#include "store/codec.h"
#include "store/record_codec.h"
#include "store/scramble.h"
#include "store/secret_store.h"
#include "util/cp1251.h"

namespace vondrel::store {
namespace {

void WriteScrambled(const std::string& plain, Writer& w) { w.Text(Scramble(plain)); }
void ReadScrambled(Reader& r, std::string& plain) { plain = Unscramble(r.Text()); }
// A password field holds its scrambled form, or the keyring marker as it is.
void WritePassword(const std::string& plain, Writer& w) {
  if (plain == kKeyringMarker) w.Text(plain);
  else WriteScrambled(plain, w);
}
void ReadPassword(Reader& r, std::string& plain) {
  std::string stored = r.Text();
  // Only an exact match with the marker skips unscrambling; any other stored text goes through
  // Unscramble.
  plain = stored == kKeyringMarker ? std::move(stored) : Unscramble(stored);
}

void WriteNumber(const TNumber& n, Writer& w) {
  w.Byte(n.fromServer);
  w.Int32(n.counter);
  w.Text(n.prefix);
  w.Text(n.suffix);
  w.Text(n.serverUrl);
}

void ReadNumber(Reader& r, TNumber& n) {
  n.fromServer = r.Byte();
  n.counter = r.Int32();
  r.Text(n.prefix);
  r.Text(n.suffix);
  r.Text(n.serverUrl);
}

void WriteSite(const TAccounts& s, Writer& w) {
  w.Text(s.name);
  w.Int32(s.hostingIndex);
  w.Int32(s.scrollPosition);
  w.Text(s.ownUrl);
  w.Text(s.insert1);
  w.Text(s.insert2);
  w.Byte(s.ownUrlOn);
  w.Byte(s.siteFlag);
  w.Byte(s.ownFilesOn);
  w.Text(s.ownFiles);
  // viewPosition is a fixed-size array, so no count is written and ReadSite reads the same number
  // of int32s back.
  for (int32_t v : s.viewPosition) w.Int32(v);
  WriteLogFiles(s.logFiles, w);
  WriteLogFiles(s.logBases, w);
  w.TextList(s.siteList);
  w.Interval(s.readInterval);
}

void ReadSite(Reader& r, TAccounts& s) {
  r.Text(s.name);
  s.hostingIndex = r.Int32();
  s.scrollPosition = r.Int32();
  r.Text(s.ownUrl);
  r.Text(s.insert1);
  r.Text(s.insert2);
  s.ownUrlOn = r.Byte();
  s.siteFlag = r.Byte();
  s.ownFilesOn = r.Byte();
  r.Text(s.ownFiles);
  for (int32_t& v : s.viewPosition) v = r.Int32();
  ReadLogFiles(r, s.logFiles);
  ReadLogFiles(r, s.logBases);
  r.TextList(s.siteList);
  s.readInterval = r.Interval();
  // domain is not stored; each read rebuilds it as the lower-cased name.
  s.domain = util::LowerCase(s.name);
}

// Sites in display order: siteOrder's valid, distinct entries, or every
// named site when no order is given.
std::vector<const TAccounts*> SitesToWrite(const ProgramData& d) {
  // For example, with three sites and siteOrder {2, 0, 2, 7, -1}, the result is site 2 then site
  // 0, because the repeat and the out-of-range entries are skipped. Unlike the empty-order path,
  // this path keeps sites whose name is empty.
  std::vector<const TAccounts*> out;
  if (d.siteOrder.empty()) {
    for (const auto& s : d.sites)
      if (!s.name.empty()) out.push_back(&s);
    return out;
  }
  std::vector<bool> taken(d.sites.size());
  for (int32_t i : d.siteOrder) {
    // The range check runs before taken[i], so a negative or too large index never reaches the
    // vector.
    if (i < 0 || static_cast<size_t>(i) >= d.sites.size() || taken[i]) continue;
    taken[i] = true;
    out.push_back(&d.sites[i]);
  }
  return out;
}

void WriteFolderLists(const TFolderLists& f, Writer& w) {
  // Each of the six groups has a fixed number of lists, so only each list's own high is written,
  // not how many lists there are.
  for (const auto& v : f.clientFolders) w.IntList(v);
  for (const auto& v : f.mailFolders) w.IntList(v);
  for (const auto& v : f.orderFolders) w.IntList(v);
  for (const auto& v : f.goodsLists) w.IntList(v);
  for (const auto& v : f.templateFolders) w.IntList(v);
  for (const auto& v : f.moneyFolders) w.IntList(v);
}

void ReadFolderLists(Reader& r, TFolderLists& f) {
  for (auto& v : f.clientFolders) r.IntList(v);
  for (auto& v : f.mailFolders) r.IntList(v);
  for (auto& v : f.orderFolders) r.IntList(v);
  for (auto& v : f.goodsLists) r.IntList(v);
  for (auto& v : f.templateFolders) r.IntList(v);
  for (auto& v : f.moneyFolders) r.IntList(v);
}

// Reads sections 1..17; stops at the first damage.
void ReadSections(Reader& r, ProgramData& d, const DataLoadHooks& hooks) {
  // There is no r.ok() check between fields: once the Reader fails, every later field gets the
  // failed Reader's zero or empty value.
  d.lastSaved = r.Float64();
  d.mainMailAccount = r.Int32();
  ReadList(r, d.reservedProfiles, 19, [](Reader& r, TReservedProfile& p) {
    for (auto& t : p.texts) ReadScrambled(r, t);
    p.value = r.Int32();
    p.flag = r.Byte();
  });
  // The number passed with each list is the smallest encoded size of one entry; for a hosting
  // profile that is a byte, four scrambled texts at two length bytes each, three bytes, three
  // texts, a byte and an int32: 1+8+3+6+1+4 = 23.
  ReadList(r, d.hostingProfiles, 23, [](Reader& r, TDownloads& h) {
    h.inUse = r.Byte();
    ReadScrambled(r, h.name);
    ReadScrambled(r, h.host);
    ReadScrambled(r, h.user);
    ReadPassword(r, h.password);
    h.viaFtp = r.Byte();
    h.viaUrl = r.Byte();
    h.profileFlag = r.Byte();
    r.Text(h.directory);
    r.Text(h.files);
    r.Text(h.url);
    h.timeCorrectionOn = r.Byte();
    h.correctionHours = r.Int32();
  });
  ReadList(r, d.mailAccounts, 23, [](Reader& r, TDownloads& m) {
    m.inUse = r.Byte();
    for (std::string* s : {&m.name, &m.pop, &m.smtp, &m.user, &m.password, &m.header,
                           &m.signature, &m.email})
      s == &m.password ? ReadPassword(r, *s) : ReadScrambled(r, *s);
    m.identity = r.Int32();
    m.receive = r.Byte();
    m.headersOnly = r.Byte();
  });
  ReadList(r, d.sites, 105, ReadSite);
  // 35 is a byte, two text lengths (4), a float, an int32, then two numbers of at least 11 bytes
  // each (byte, int32, three text lengths).
  ReadList(r, d.companies, 35, [](Reader& r, TCompanys& c) {
    c.inUse = r.Byte();
    r.Text(c.name);
    r.Text(c.files);
    c.tax = r.Float32();
    c.companyValue = r.Int32();
    ReadNumber(r, c.orderNumber);
    ReadNumber(r, c.contractNumber);
  });
  ReadList(r, d.windowPlacements, 19, [](Reader& r, TFSizes& f) {
    r.Text(f.formName);
    f.maximized = r.Byte();
    f.left = r.Int32();
    f.top = r.Int32();
    f.width = r.Int32();
    f.height = r.Int32();
  });
  for (auto& pair : d.listPositions)
    for (int32_t& v : pair) v = r.Int32();
  // folders[0] is neither stored nor read; the file holds folders 1 to kFolderCount - 1.
  for (int i = 1; i < kFolderCount; ++i) r.Text(d.folders[i]);
  // The loop stops at the first failure, so layoutRead only sees modes whose widths were read
  // whole.
  for (int mode = 0; mode < kLayoutModes && r.ok(); ++mode) {
    TModeLayout& l = d.layouts[mode];
    l.modeValue = r.Int32();
    for (int32_t& wdt : l.widths) wdt = r.Int32();
    if (r.ok() && hooks.layoutRead) hooks.layoutRead(mode, l);
  }
  for (TReportSlot& slot : d.reportSlots) {
    slot.period = r.Int32();
    slot.reportType = r.Int32();
    slot.interval = r.Interval();
    for (TReportSlotItem& item : slot.selections) {
      r.Text(item.summary);
      item.chosen = r.Int32();
      ReadFlagValues(r, item.entries);
    }
  }
  for (BigTime& t : d.readIntervals) t = r.Interval();
  ReadFolderLists(r, d.folderLists);
  for (TSetting& s : d.settings) {
    s.on = r.Byte();
    s.value = r.Int32();
    s.value2 = r.Int32();
    r.Text(s.text);
    r.Text(s.text2);
  }
  for (int32_t& c : d.colours) c = r.Int32();
  for (auto& list : d.colourLists) ReadColourList(r, list);
  r.TextList(d.searchHistory);
}

void PostProcess(ProgramData& d, const DataLoadHooks& hooks) {
  // When no main mail account is stored, the first reserved profile with a non-empty sixth text
  // picks it. An index past the mail accounts then becomes -1, and -1 becomes 0 if any account
  // exists. For example, profile 1 as the first match with one mail account gives 1, which is past
  // the end, so -1, then 0.
  if (d.mainMailAccount < 0) {
    for (size_t i = 0; i < d.reservedProfiles.size(); ++i) {
      if (!d.reservedProfiles[i].texts[5].empty()) {
        d.mainMailAccount = static_cast<int32_t>(i);
        break;
      }
    }
  }
  // The size goes through int64 so an empty list gives -1 instead of wrapping, which sends any
  // index of 0 or more to -1.
  if (d.mainMailAccount > static_cast<int64_t>(d.mailAccounts.size()) - 1) d.mainMailAccount = -1;
  if (d.mainMailAccount < 0 && !d.mailAccounts.empty()) d.mainMailAccount = 0;

  // Sites' read intervals round to whole months; report slot intervals and the general read
  // intervals do not.
  if (hooks.updateInterval) {
    for (TAccounts& s : d.sites) hooks.updateInterval(s.readInterval, true);
    for (TReportSlot& slot : d.reportSlots) hooks.updateInterval(slot.interval, false);
    for (BigTime& t : d.readIntervals) hooks.updateInterval(t, false);
  }
  // A size unit below 1 falls back to 1048576.
  if (d.settings[kSetSizeUnit].value < 1) d.settings[kSetSizeUnit].value = 1048576;
  d.stateNames.clear();
  for (const TSC& c : d.colourLists[0]) d.stateNames.push_back(c.name);
  d.siteOrder.clear();
  // siteOrder becomes 0..n-1 and covers every loaded site, including unnamed ones, so a save right
  // after loading writes all of them in index order.
  for (size_t i = 0; i < d.sites.size(); ++i) d.siteOrder.push_back(static_cast<int32_t>(i));
}

}  // namespace

void EncodeProgramData(const ProgramData& d, Writer& w) {
  w.Float64(d.lastSaved);
  w.Int32(d.mainMailAccount);
  // Each list is preceded by its high, so the decoder knows how many entries follow.
  w.High(d.reservedProfiles.size());
  for (const TReservedProfile& p : d.reservedProfiles) {
    for (const auto& t : p.texts) WriteScrambled(t, w);
    w.Int32(p.value);
    w.Byte(p.flag);
  }
  w.High(d.hostingProfiles.size());
  for (const TDownloads& h : d.hostingProfiles) {
    w.Byte(h.inUse);
    WriteScrambled(h.name, w);
    WriteScrambled(h.host, w);
    WriteScrambled(h.user, w);
    WritePassword(h.password, w);
    w.Byte(h.viaFtp);
    w.Byte(h.viaUrl);
    w.Byte(h.profileFlag);
    w.Text(h.directory);
    w.Text(h.files);
    w.Text(h.url);
    w.Byte(h.timeCorrectionOn);
    w.Int32(h.correctionHours);
  }
  w.High(d.mailAccounts.size());
  for (const TDownloads& m : d.mailAccounts) {
    w.Byte(m.inUse);
    for (const std::string* s : {&m.name, &m.pop, &m.smtp, &m.user, &m.password, &m.header,
                                 &m.signature, &m.email})
      s == &m.password ? WritePassword(*s, w) : WriteScrambled(*s, w);
    w.Int32(m.identity);
    w.Byte(m.receive);
    w.Byte(m.headersOnly);
  }
  // The high comes from the filtered list rather than d.sites, so the count matches the sites
  // actually written.
  std::vector<const TAccounts*> sites = SitesToWrite(d);
  w.High(sites.size());
  for (const TAccounts* s : sites) WriteSite(*s, w);
  w.High(d.companies.size());
  for (const TCompanys& c : d.companies) {
    w.Byte(c.inUse);
    w.Text(c.name);
    w.Text(c.files);
    w.Float32(c.tax);
    w.Int32(c.companyValue);
    WriteNumber(c.orderNumber, w);
    WriteNumber(c.contractNumber, w);
  }
  w.High(d.windowPlacements.size());
  for (const TFSizes& f : d.windowPlacements) {
    w.Text(f.formName);
    w.Byte(f.maximized);
    w.Int32(f.left);
    w.Int32(f.top);
    w.Int32(f.width);
    w.Int32(f.height);
  }
  for (const auto& pair : d.listPositions)
    for (int32_t v : pair) w.Int32(v);
  for (int i = 1; i < kFolderCount; ++i) w.Text(d.folders[i]);
  // All kLayoutModes layouts are written, even though reading stops at the first damaged mode.
  for (const TModeLayout& l : d.layouts) {
    w.Int32(l.modeValue);
    for (int32_t wdt : l.widths) w.Int32(wdt);
  }
  for (const TReportSlot& slot : d.reportSlots) {
    w.Int32(slot.period);
    w.Int32(slot.reportType);
    w.Interval(slot.interval);
    for (const TReportSlotItem& item : slot.selections) {
      w.Text(item.summary);
      w.Int32(item.chosen);
      WriteFlagValues(item.entries, w);
    }
  }
  for (const BigTime& t : d.readIntervals) w.Interval(t);
  WriteFolderLists(d.folderLists, w);
  for (const TSetting& s : d.settings) {
    w.Byte(s.on);
    w.Int32(s.value);
    w.Int32(s.value2);
    w.Text(s.text);
    w.Text(s.text2);
  }
  for (int32_t c : d.colours) w.Int32(c);
  for (const auto& list : d.colourLists) WriteColourList(list, w);
  w.TextList(d.searchHistory);
}

bool DecodeProgramData(Reader& r, ProgramData& d, const DataLoadHooks& hooks) {
  // Resetting first means nothing from d's earlier content survives into this load.
  d = ProgramData{};
  ReadSections(r, d, hooks);
  // Post-processing runs even when reading failed, so a damaged file still gives a usable main
  // mail account, size unit and site order.
  PostProcess(d, hooks);
  return r.ok();
}

}  // namespace vondrel::store
