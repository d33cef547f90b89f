/*
 * Tests the whole-file store in a temporary folder. They check that every kind round-trips every
 * field, that files carry the marker and a high-minus-one count, that markerless files still load,
 * that a leftover .res wins at load, and that the retry questions, waits and failure reasons match
 * exactly. A middle block drives DecodeProgramData directly to check its load-time rules and
 * hooks. The last tests feed cut, oversized and random bytes, and check that damaged files load
 * their readable part and are set aside before any save. ScriptedUi supplies queued answers and
 * records each question with a "YN: " prefix.
 */
#include "store/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "store/codec.h"
#include "store/file_io.h"
#include "store/kinds.h"
#include "store/scramble.h"
#include "store/test_records.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "util/scoped_globals_test.h"

namespace vondrel::store {
namespace {

using vondrel::testing::ReadAll;
using vondrel::testing::ScriptedUi;
using vondrel::testing::TempDir;
using vondrel::testing::WriteAll;
using namespace vondrel::store::testing;

// Gives the native byte order of an int32, the same form DecodeWholeFile compares against the
// marker; I32(2000) is the marker and I32(-1) the count of an empty list.
std::string I32(int32_t v) { return std::string(reinterpret_cast<char*>(&v), 4); }

// view() points into this object, so a store built on it reads and fills these members directly.
struct Tables {
  std::vector<TRefererEntry> referers;
  std::vector<TNote> notes;
  ProgramData data;
  std::vector<TLines> lines;
  std::vector<TMoneys> moneys;
  TPriceBook prices;
  WholeTables view() { return {&referers, &notes, &data, &lines, &moneys, &prices}; }
};

// Fills every kind with non-default values, plus an empty TLines and a price list without rows, so
// a field that a codec drops or swaps shows up as a mismatch.
void FillAll(Tables& t) {
  t.referers = {TRefererEntry{45000, "http://a.example/?q=1", ""}, TRefererEntry{45001, T(1, "u"), ""}};
  t.notes = {TNote{45002, {192, 168, 0, 1}, 3, T(1, "host"), T(1, "cookie"), T(1, "note")}};
  t.data = FullProgramData();
  t.lines = {TLines{1, T(1, "tpl"), T(1, "subj"), T(1, "text"), 0x00FF00, 2, 3}, TLines{}};
  t.moneys = {TMoneys{1, 1, 45003.5, T(1, "op"), T(1, "n"), 2.5f, 3.0f, 4, 5, 6, 0xAABBCCDD,
                      0x11223344, 2, 7}};
  t.prices.lists = {TPrices{T(1, "list"), {TStringPrice{3, 0x55667788, 1, 1, 1, 9, T(1, "r"),
                                                        T(1, "d"), T(1, "c")}}},
                    TPrices{"empty", {}}};
  t.prices.templatePath = "tpl.html";
  t.prices.goodsBlocksPath = "goods.html";
  t.prices.objectBlocksPath = "obj.html";
  t.prices.outputPath = "out.html";
}

// Members are built in declaration order, so ui and t exist before store takes a reference to ui
// and pointers into t.
struct Store {
  ScriptedUi ui;
  Tables t;
  WholeFileStore store;
  std::vector<int> waits;
  explicit Store(const TempDir& dir, DataLoadHooks hooks = {})
      : store(dir.path(), ui, t.view(), std::move(hooks)) {
    // Waits are recorded in seconds instead of slept, so retry timing can be checked and tests run
    // fast.
    store.SetWait([this](int s) { waits.push_back(s); });
  }
};

TEST(WholeFile, EveryKindRoundTripsEveryField) {
  TempDir dir;
  Store a(dir);
  FillAll(a.t);
  for (int kind = kKindReferer; kind <= kKindPrice; ++kind) ASSERT_TRUE(a.store.SaveFileData2(kind));
  EXPECT_GT(a.t.data.lastSaved, 40000);  // the save time
  // A second store on the same folder starts with empty tables, so the equality checks below can
  // only pass through the files.
  Store b(dir);
  for (int kind = kKindReferer; kind <= kKindPrice; ++kind) {
    EXPECT_TRUE(b.store.LoadFileData2(kind)) << kind;
    // Each file begins with the marker 2000.
    EXPECT_EQ(ReadAll(dir.file(KindName(kind) + ".dat")).substr(0, 4), I32(2000));
    // A successful save removes the .res it made.
    EXPECT_FALSE(FileExists(dir.file(KindName(kind) + ".res")));
  }
  EXPECT_EQ(b.t.referers, a.t.referers);
  EXPECT_EQ(b.t.notes, a.t.notes);
  EXPECT_EQ(b.t.data, a.t.data);
  EXPECT_EQ(b.t.lines, a.t.lines);
  EXPECT_EQ(b.t.moneys, a.t.moneys);
  EXPECT_EQ(b.t.prices, a.t.prices);
  // No question was asked during any load.
  EXPECT_TRUE(b.ui.shown.empty());
}

TEST(WholeFile, DataFileIsOwnerOnlyAndKeepsSecretsScrambled) {
  TempDir dir;
  Store a(dir);
  FillAll(a.t);
  // The password must not appear in clear in the file; only its Scramble form may.
  a.t.data.hostingProfiles[0].password = "hunter2-secret";
  ASSERT_TRUE(a.store.SaveFileData2(kKindData));
  struct stat st;
  ASSERT_EQ(::stat(dir.file("Data.dat").c_str(), &st), 0);
  // Only the owner may read or write the file, from the 0600 mode.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string bytes = ReadAll(dir.file("Data.dat"));
  EXPECT_EQ(bytes.find("hunter2"), std::string::npos);
  EXPECT_NE(bytes.find(Scramble("hunter2-secret")), std::string::npos);
}

TEST(WholeFile, EmptyTablesAreWrittenAsHighMinusOne) {
  TempDir dir;
  Store a(dir);
  // Only list kinds: Data and the price book also write fixed fields, so their empty form is more
  // than a count.
  for (int kind : {kKindReferer, kKindNote, kKindLine, kKindMoney})
    ASSERT_TRUE(a.store.SaveFileData2(kind));
  for (int kind : {kKindReferer, kKindNote, kKindLine, kKindMoney})
    EXPECT_EQ(ReadAll(dir.file(KindName(kind) + ".dat")), I32(2000) + I32(-1));
  Store b(dir);
  // Filling b's tables first shows that loading an empty list clears them rather than keeping old
  // entries.
  FillAll(b.t);
  for (int kind : {kKindReferer, kKindNote, kKindLine, kKindMoney}) EXPECT_TRUE(b.store.LoadFileData2(kind));
  EXPECT_TRUE(b.t.referers.empty());
  EXPECT_TRUE(b.t.notes.empty());
  EXPECT_TRUE(b.t.lines.empty());
  EXPECT_TRUE(b.t.moneys.empty());
}

TEST(WholeFile, FilesWithoutTheMarkerAreReadFromTheFirstByte) {
  TempDir dir;
  Store a(dir);
  FillAll(a.t);
  for (int kind = kKindReferer; kind <= kKindPrice; ++kind) {
    std::string bytes;
    ASSERT_TRUE(EncodeWholeFile(kind, a.t.view(), bytes));
    // substr(4) drops the 4-byte marker, giving a file as written without it.
    WriteAll(dir.file(KindName(kind) + ".dat"), bytes.substr(4));
  }
  Store b(dir);
  for (int kind = kKindReferer; kind <= kKindPrice; ++kind) EXPECT_TRUE(b.store.LoadFileData2(kind));
  EXPECT_EQ(b.t.data, a.t.data);
  EXPECT_EQ(b.t.notes, a.t.notes);
  EXPECT_EQ(b.t.prices, a.t.prices);
}

TEST(WholeFile, ResBesideDatWinsAtLoad) {
  TempDir dir;
  // An empty Note.dat sits beside a Note.res that holds one note.
  WriteAll(dir.file("Note.dat"), I32(2000) + I32(-1));
  Store a(dir);
  a.t.notes = {TNote{1, {1, 2, 3, 4}, 4, "h", "c", "from res"}};
  std::string res;
  ASSERT_TRUE(EncodeWholeFile(kKindNote, a.t.view(), res));
  WriteAll(dir.file("Note.res"), res);
  Store b(dir);
  ASSERT_TRUE(b.store.LoadFileData2(kKindNote));
  ASSERT_EQ(b.t.notes.size(), 1u);
  EXPECT_EQ(b.t.notes[0].text, "from res");
  // The .res was renamed over the .dat, so it is gone and the .dat holds its exact bytes.
  EXPECT_FALSE(FileExists(dir.file("Note.res")));
  EXPECT_EQ(ReadAll(dir.file("Note.dat")), res);
}

TEST(WholeFile, SaveInterruptedAfterSettingTheOldFileAsideIsUndoneAtLoad) {
  TempDir dir;
  Store a(dir);
  a.t.lines = {TLines{1, "first"}};
  ASSERT_TRUE(a.store.SaveFileData2(kKindLine));
  // A save that set the old file aside and died while writing the new one.
  RenameFile(dir.file("Line.dat"), dir.file("Line.res"));
  // "partial" is not a valid file, yet it never gets read, because the .res is restored first.
  WriteAll(dir.file("Line.dat"), "partial");
  Store b(dir);
  ASSERT_TRUE(b.store.LoadFileData2(kKindLine));
  ASSERT_EQ(b.t.lines.size(), 1u);
  EXPECT_EQ(b.t.lines[0].name, "first");
  b.t.lines[0].name = "second";
  // The save after recovery works and cleans up its own .res.
  ASSERT_TRUE(b.store.SaveFileData2(kKindLine));
  EXPECT_FALSE(FileExists(dir.file("Line.res")));
}

TEST(WholeFile, SaveAsksToRetryWhenTheOldFileCannotBeSetAside) {
  util::ScopedLanguage english(1);
  TempDir dir;
  WriteAll(dir.file("Money.dat"), I32(2000) + I32(-1));
  // A non-empty folder at Money.res makes RemoveFile fail with EISDIR on every attempt.
  ASSERT_EQ(::mkdir(dir.file("Money.res").c_str(), 0700), 0);  // a folder cannot be removed as a file
  ASSERT_EQ(::mkdir(dir.file("Money.res/x").c_str(), 0700), 0);
  Store a(dir);
  a.t.moneys = {TMoneys{}};
  // The answers Yes, Yes, No make the save ask three times and give up on the third answer.
  a.ui.Answer(util::Answer::Yes);
  a.ui.Answer(util::Answer::Yes);
  a.ui.Answer(util::Answer::No);
  EXPECT_FALSE(a.store.SaveFileData2(kKindMoney));
  // The reason (the ".res" name that cannot be removed) comes before the question.
  const std::string why = dir.file("Money.res") + ": " + util::ErrnoText(EISDIR);
  const std::string q = "YN: Error saving data to Money\n" + why + "\nRetry?";
  // The same question each time, since the reason does not change between attempts.
  EXPECT_EQ(a.ui.shown, (std::vector<std::string>{q, q, q}));
  EXPECT_EQ(a.store.error(kKindMoney).reason(), why);
  EXPECT_EQ(a.waits, (std::vector<int>{1}));  // attempt number - 1 seconds, none before the 2nd
  // The old file is untouched after giving up.
  EXPECT_EQ(ReadAll(dir.file("Money.dat")), I32(2000) + I32(-1));
}

TEST(WholeFile, LoadAsksOnceAndAbortsStartOnNo) {
  // Runs once in each interface language; the global outlives the loop, so it is set back to
  // English at the end.
  for (uint8_t lang : {0, 1}) {
    util::interfaceLanguage = lang;
    TempDir dir;
    // The .res forces the recovery path; its content is never read, because removing the folder at
    // Data.dat fails first.
    WriteAll(dir.file("Data.res"), "x");
    ASSERT_EQ(::mkdir(dir.file("Data.dat").c_str(), 0700), 0);  // neither removable nor replaceable
    ASSERT_EQ(::mkdir(dir.file("Data.dat/x").c_str(), 0700), 0);
    Store a(dir);
    a.ui.Answer(util::Answer::No);
    // One question only, as it comes before the second pass; No ends the load and marks the start
    // as aborted.
    EXPECT_FALSE(a.store.LoadFileData2(kKindData));
    EXPECT_TRUE(a.store.startAborted());
    const std::string why = dir.file("Data.dat") + ": " + util::ErrnoText(EISDIR);
    // The reason sits on its own line between the name and the rest of the question.
    const std::string q = lang ? "YN: Data load error (Data\n" + why + "\n) Try again?"
                               : "YN: " + RU("Ошибка загрузки данных из (") + "Data\n" + why + "\n" +
                                     RU(") Попытаться еще раз?");
    EXPECT_EQ(a.ui.shown, std::vector<std::string>{q});
    EXPECT_EQ(a.store.error(kKindData).reason(), why);
  }
  util::interfaceLanguage = 1;
}

TEST(WholeFile, LoadRetriesOnceAfterYesThenGivesUp) {
  TempDir dir;
  WriteAll(dir.file("Note.res"), "x");
  ASSERT_EQ(::mkdir(dir.file("Note.dat").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(dir.file("Note.dat/x").c_str(), 0700), 0);
  Store a(dir);
  // Yes leads to a second pass that fails the same way, and no third question follows.
  a.ui.Answer(util::Answer::Yes);
  EXPECT_FALSE(a.store.LoadFileData2(kKindNote));
  EXPECT_FALSE(a.store.startAborted());
  EXPECT_EQ(a.ui.shown.size(), 1u);
  // One second of waiting before the second pass.
  EXPECT_EQ(a.waits, std::vector<int>{1});
}

TEST(WholeFile, MissingFileIsFirstStartNotAnError) {
  TempDir dir;
  Store a(dir);
  EXPECT_FALSE(a.store.LoadFileData2(kKindData));
  EXPECT_FALSE(a.store.startAborted());
  // With no entry named Data.dat, the load returns false, yet error() is ok, since there is
  // nothing to report.
  EXPECT_TRUE(a.ui.shown.empty());  EXPECT_TRUE(a.store.error(kKindData));
}

TEST(WholeFile, FailedSaveSaysWhichFileAndWhy) {
  util::ScopedLanguage english(1);
  TempDir dir;
  WriteAll(dir.file("plain"), "x");
  ScriptedUi ui;
  Tables t;
  // The data folder's path runs through a regular file: nothing can be created there.
  WholeFileStore store(dir.file("plain") + "/", ui, t.view());
  // No Money.dat exists, so the set-aside loop is skipped and the write itself fails, without a
  // question.
  util::Status saved = store.SaveFileData2(kKindMoney);
  EXPECT_FALSE(saved);
  EXPECT_EQ(saved.reason(), dir.file("plain") + "/Money.dat: Not a directory");
  EXPECT_EQ(store.error(kKindMoney).reason(), saved.reason());
  EXPECT_TRUE(ui.shown.empty());  // the caller tells the user, with its own words

  // Once the folder is there, the save succeeds and the reason is gone.
  ASSERT_EQ(::unlink(dir.file("plain").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.file("plain").c_str(), 0700), 0);
  // With a real folder there, the same store saves and error() turns ok again.
  EXPECT_TRUE(store.SaveFileData2(kKindMoney));
  EXPECT_TRUE(store.error(kKindMoney));
}

// ---- Data post-processing ----

ProgramData LoadData(const ProgramData& d, const DataLoadHooks& hooks = {}) {
  // Round-trips one ProgramData through the codec in memory, with no marker and no files, so
  // DecodeProgramData's load-time rules can be checked directly.
  Writer w;
  EncodeProgramData(d, w);
  ProgramData out;
  Reader r(w.bytes());
  EXPECT_TRUE(DecodeProgramData(r, out, hooks));
  return out;
}

TEST(DataFile, MainMailAccountRule) {
  // stored is the saved main account index, accounts the number of mail accounts, sixthReserved
  // the text at index 5 of reserved profile 0, and expect the index after loading.
  struct Case { int32_t stored; int accounts; const char* sixthReserved; int32_t expect; };
  const Case cases[] = {
      {5, 3, "", 0},       // past the last account: -1, then 0 since accounts exist
      {5, 0, "", -1},
      {2, 3, "", 2},
      {-1, 3, "x", 0},     // taken from reserved profile 0, which is a valid account
      {-1, 0, "x", -1},
      {-7, 2, "", 0},
  };
  for (const Case& c : cases) {
    ProgramData d;
    d.mainMailAccount = c.stored;
    d.mailAccounts.resize(c.accounts);
    d.reservedProfiles.resize(1);
    d.reservedProfiles[0].texts[5] = c.sixthReserved;
    EXPECT_EQ(LoadData(d).mainMailAccount, c.expect) << c.stored << "/" << c.accounts;
  }
}

TEST(DataFile, SizeUnitBelowOneBecomesMegabytes) {
  for (int32_t unit : {0, -5}) {
    ProgramData d;
    d.settings[kSetSizeUnit].value = unit;
    // Units of 0 and below load as 1048576; the unit of 1 below is kept.
    EXPECT_EQ(LoadData(d).settings[kSetSizeUnit].value, 1048576);
  }
  ProgramData d;
  d.settings[kSetSizeUnit].value = 1;
  EXPECT_EQ(LoadData(d).settings[kSetSizeUnit].value, 1);
}

TEST(DataFile, SitesAreWrittenInDisplayOrderAndReadInFileOrder) {
  ProgramData d;
  d.sites = {FullSite(0), FullSite(1), FullSite(2)};
  d.sites[1].name.clear();  // deleted slot, not in the order
  // The order 2, 0, 2, 9 writes site 2 and then site 0; the repeated 2 and the index 9 past the
  // end add nothing, since only two sites come back.
  d.siteOrder = {2, 0, 2, 9};
  ProgramData back = LoadData(d);
  ASSERT_EQ(back.sites.size(), 2u);
  EXPECT_EQ(back.sites[0].name, d.sites[2].name);
  EXPECT_EQ(back.sites[1].name, d.sites[0].name);
  EXPECT_EQ(back.sites[1].domain, "site0.com");
  // After loading, the order is plain file order 0, 1.
  EXPECT_EQ(back.siteOrder, (std::vector<int32_t>{0, 1}));
}

TEST(DataFile, HooksSeeIntervalsLayoutsAndStateNames) {
  ProgramData d = FullProgramData();
  int toMonths = 0, plain = 0;
  std::vector<int> modes;
  DataLoadHooks hooks;
  // Counts calls by the months flag and sets n to 99, which must survive into the loaded data.
  hooks.updateInterval = [&](BigTime& t, bool months) { (months ? toMonths : plain)++; t.n = 99; };
  hooks.layoutRead = [&](int mode, const TModeLayout& l) {
    modes.push_back(mode);
    // The check expects FullProgramData to give each mode's second width as mode*100+1, so a
    // layout passed with the wrong mode fails here.
    EXPECT_EQ(l.widths[1], mode * 100 + 1);
  };
  ProgramData back = LoadData(d, hooks);
  EXPECT_EQ(toMonths, 2);
  // Two calls with months set; the rest come one per report slot and per read interval.
  EXPECT_EQ(plain, kReportSlots + kReadIntervals);
  EXPECT_EQ(back.sites[0].readInterval.n, 99);
  EXPECT_EQ(modes.size(), static_cast<size_t>(kLayoutModes));
  EXPECT_EQ(back.stateNames, (std::vector<std::string>{RU("Заказ"), "", "Paid"}));
}

TEST(WholeFile, RefererAndNoteListsKeepTheirFirstEntriesOnly) {
  Writer w;
  w.Int32(2000);
  // 1100 entries, announced as the high index 1099.
  w.Int32(1100 - 1);
  for (int i = 0; i < 1100; ++i) {
    w.Int32(i);
    w.Text("u" + std::to_string(i));
  }
  Tables t;
  DataLoadHooks hooks;
  hooks.refererDisplay = [](const std::string& url) { return "shown " + url; };
  EXPECT_TRUE(DecodeWholeFile(kKindReferer, w.bytes(), t.view(), hooks));
  // Only kMaxReferers entries are kept, in file order, the last being u1000; the unread extra
  // bytes still leave the decode true.
  ASSERT_EQ(t.referers.size(), static_cast<size_t>(kMaxReferers));
  EXPECT_EQ(t.referers.back().url, "u1000");
  // display is filled by the hook from each url.
  EXPECT_EQ(t.referers[0].display, "shown u0");

  // 1200 default notes, of which the encoder writes only kMaxNotes.
  t.notes.resize(1200);
  std::string bytes;
  ASSERT_TRUE(EncodeWholeFile(kKindNote, t.view(), bytes));
  Tables back;
  EXPECT_TRUE(DecodeWholeFile(kKindNote, bytes, back.view()));
  EXPECT_EQ(back.notes.size(), static_cast<size_t>(kMaxNotes));
}

TEST(WholeFile, HostileFilesLoadWhatPrecedesTheDamage) {
  Tables full;
  FillAll(full);
  // Every cut of a valid file keeps the entries read whole before the cut.
  for (int kind = kKindReferer; kind <= kKindPrice; ++kind) {
    std::string bytes;
    ASSERT_TRUE(EncodeWholeFile(kind, full.view(), bytes));
    // The step grows with the cut: 1 for cuts below 16, then 2, and so on, so long files are not
    // tried at every byte. Every shorter prefix must fail.
    for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 16) {
      Tables t;
      // A fresh Tables for each cut keeps one attempt's entries out of the next.
      EXPECT_FALSE(DecodeWholeFile(kind, bytes.substr(0, cut), t.view())) << kind << "@" << cut;
    }
  }
  // Huge counts and lengths past the end.
  {
    Tables t;
    // A count near INT32_MAX with nothing after it fails and leaves the moneys empty.
    EXPECT_FALSE(DecodeWholeFile(kKindMoney, I32(2000) + I32(0x7FFFFFF0), t.view()));
    EXPECT_TRUE(t.moneys.empty());
    // High 1 announces two lines. The first is complete (inUse 1, name ab, empty subject and text,
    // colour 5, kind 1, type 6) and the second runs out, so exactly one line remains.
    const std::string oneLine = I32(2000) + I32(1) + std::string("\x01\x02\x00" "ab\x00\x00\x00\x00", 9) +
                                I32(5) + "\x01" + I32(6) + "\x01" + std::string("\xFF\xFF", 2) +
                                std::string(20, 'z');
    EXPECT_FALSE(DecodeWholeFile(kKindLine, oneLine, t.view()));
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(t.lines[0].name, "ab");
  }
  // Random bytes, with and without the marker.
  std::mt19937 rng(11);
  // The fixed seed makes the junk the same on every run.
  for (int round = 0; round < 200; ++round) {
    std::string junk(rng() % 600, '\0');
    for (char& ch : junk) ch = static_cast<char>(rng());
    if (round % 2) junk = I32(2000) + junk;
    Tables t;
    // The result is ignored: these only have to finish, across all six kinds through round % 6.
    DecodeWholeFile(kKindReferer + round % 6, junk, t.view());
  }
}

}  // namespace
}  // namespace vondrel::store

namespace vondrel::store {
namespace {

// A file cut partway loads what precedes the cut, is refused for saving until
// its original bytes are set aside, and the later saves leave that copy alone.
TEST(WholeFile, CutFileIsKeptAsideBeforeAnySave) {
  Tables full;
  FillAll(full);
  // Three equal entries per list, so cuts at a third and at two thirds fall between or inside
  // entries.
  full.moneys.resize(3, full.moneys[0]);
  full.notes.resize(3, full.notes[0]);
  full.referers.resize(3, full.referers[0]);
  for (int kind : {kKindData, kKindMoney, kKindReferer, kKindNote}) {
    std::string bytes;
    ASSERT_TRUE(EncodeWholeFile(kind, full.view(), bytes));
    // A share of 0.0 gives an empty file, which still loads as damaged.
    for (double share : {0.0, 0.34, 0.67, 0.99}) {
      SCOPED_TRACE(KindName(kind) + " cut at " + std::to_string(share));
      TempDir dir;
      const std::string cut = bytes.substr(0, static_cast<size_t>(bytes.size() * share));
      const std::string dat = dir.file(KindName(kind) + ".dat");
      WriteAll(dat, cut);
      Store s(dir);
      ASSERT_TRUE(s.store.LoadFileData2(kind));
      EXPECT_TRUE(s.store.damaged(kind));
      // The first refused save; it is repeated below in English to check its reason.
      EXPECT_FALSE(s.store.SaveFileData2(kind));  // never over the original
      {
        util::ScopedLanguage english(1);
        EXPECT_EQ(s.store.SaveFileData2(kind).reason(), dat + ": the file is damaged and is not written over");
      }
      // The cut original is still on disk, byte for byte.
      EXPECT_EQ(ReadAll(dat), cut);

      const std::string kept = s.store.KeepDamagedAside(kind);
      // The original moves to the first free .bad name, and the part that was loaded becomes the
      // new .dat.
      EXPECT_EQ(kept, dat + ".bad");
      EXPECT_EQ(ReadAll(kept), cut);
      // What was read is the new file, and it reads back whole.
      Tables back;
      ASSERT_TRUE(DecodeWholeFile(kind, ReadAll(dat), back.view()));
      if (kind == kKindMoney) EXPECT_EQ(back.moneys, s.t.moneys);
      if (kind == kKindNote) EXPECT_EQ(back.notes, s.t.notes);
      if (kind == kKindReferer) EXPECT_EQ(back.referers.size(), s.t.referers.size());
      if (kind == kKindData) EXPECT_EQ(back.data.sites, s.t.data.sites);

      // The guard is gone after setting aside, so ordinary saves work and leave the .bad copy
      // alone.
      EXPECT_TRUE(s.store.SaveFileData2(kind));
      EXPECT_EQ(ReadAll(kept), cut);
      // A second damaged start keeps the first copy and makes another.
      WriteAll(dat, cut);
      Store again(dir);
      ASSERT_TRUE(again.store.LoadFileData2(kind));
      // With .bad taken, the next copy goes to .bad2.
      EXPECT_EQ(again.store.KeepDamagedAside(kind), dat + ".bad2");
      EXPECT_EQ(ReadAll(kept), cut);
    }
  }
}

TEST(WholeFile, IntactFileIsNotDamaged) {
  TempDir dir;
  Store a(dir);
  FillAll(a.t);
  ASSERT_TRUE(a.store.SaveFileData2(kKindMoney));
  Store b(dir);
  ASSERT_TRUE(b.store.LoadFileData2(kKindMoney));
  EXPECT_FALSE(b.store.damaged(kKindMoney));
  // After an intact load, KeepDamagedAside returns an empty path and creates no file.
  EXPECT_EQ(b.store.KeepDamagedAside(kKindMoney), "");
  EXPECT_FALSE(FileExists(dir.file("Money.dat.bad")));
}

}  // namespace
}  // namespace vondrel::store
