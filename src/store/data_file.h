// The program data file (kind 11, "Data.dat"): every section it holds, and
// the encoding of its content. Loading and saving the file itself goes
// through LoadFileData2 / SaveFileData2 (whole_file.h).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/records.h"

namespace vondrel::store {

class Reader;
class Writer;

// One entry of the settings table: a flag, two numbers and two texts.
struct TSetting {
  uint8_t on = 0;
  int32_t value = 0;
  int32_t value2 = 0;
  std::string text;
  std::string text2;
  bool operator==(const TSetting&) const = default;
};

constexpr int kSettingsCount = 35;

// Positions of the settings in the table. Options are flags in `on`, their
// number in `value`, their texts in `text` / `text2`.
enum SettingIndex : int {
  kSetFullCountryName = 0,
  kSetPercentage = 1,
  kSetRequestStatus = 2,
  kSetHideSmallImages = 3,        // value: size in bytes
  kSetReportTop10 = 4,
  kSetReportShowBlank = 5,
  kSetReportHideSmallVisitors = 6,  // value: visitors
  kSetSmartCounter = 7,
  kSetNoBotCounter = 8,
  kSetBotsGray = 9,
  kSetExternalUnpacker = 10,      // text: program, text2: parameters
  kSetFtpDeleteOld = 11,          // value: months
  kSetToolbarSmallIcons = 12,
  kSetToolbarText = 13,
  kSetToolbarBottomLine = 14,
  kSetMoneyAccuracy = 15,         // value: decimals 0..2
  kSetLastNameFirst = 16,
  kSetSizeUnit = 17,              // value: 1, 1024 or 1048576; start-up copies it
                                  // to util::sizeUnit and back before saving
  kSetUnpackLimit = 18,           // value: the largest unpacked log in MiB; 0 (files
                                  // from before it, which carry 18..34 through): 20 GiB
  // 19..33 are free and carried through.
  kSetPanels = 34,                // value: panel bits (bit 0 tool bar, bit 1 site
                                  // list), valid when `on` is 1; otherwise both show
};

// The settings as they are before the Data file is read.
std::array<TSetting, kSettingsCount> DefaultSettings();

// One view mode's stored layout.
constexpr int kLayoutModes = 17;
constexpr int kLayoutColumns = 20;
struct TModeLayout {
  int32_t modeValue = 0;
  std::array<int32_t, kLayoutColumns> widths{};
  bool operator==(const TModeLayout&) const = default;
};

// One selection record of a report slot: the text shown for the selection,
// the chosen entry (-1 all, -2 several or none, else the ticked position) and
// the (ticked, key) entries.
struct TReportSlotItem {
  std::string summary;
  int32_t chosen = -1;
  std::vector<TFlagValue> entries;  // flag = ticked, value = key
  bool operator==(const TReportSlotItem&) const = default;
};

// A stored report: period, report type, interval and 7 entries.
constexpr int kReportSlots = 13;
struct TReportSlot {
  int32_t period = 0;
  int32_t reportType = 0;
  BigTime interval;
  std::array<TReportSlotItem, 7> selections;
  bool operator==(const TReportSlot&) const = default;
};

constexpr int kListPositionPairs = 60;  // view modes 0..5, ten pairs each
constexpr int kFolderCount = 9;         // folders[0] unused; 1..8 stored
constexpr int kColourCount = 20;
constexpr int kReadIntervals = 3;
// Colour lists in stored order: client states, goods types, template types, money categories.
constexpr int kColourLists = 4;

// Folder index lists, in stored order.
struct TFolderLists {
  std::array<std::vector<int32_t>, 5> clientFolders;
  std::array<std::vector<int32_t>, 5> mailFolders;
  std::array<std::vector<int32_t>, 5> orderFolders;
  std::array<std::vector<int32_t>, 3> goodsLists;
  std::array<std::vector<int32_t>, 5> templateFolders;
  std::array<std::vector<int32_t>, 5> moneyFolders;
  bool operator==(const TFolderLists&) const = default;
};

// Everything the Data file keeps, section by section in stored order.
struct ProgramData {
  double lastSaved = 0;                                      // 1
  int32_t mainMailAccount = -1;                              // 2
  std::vector<TReservedProfile> reservedProfiles;            // 3
  std::vector<TDownloads> hostingProfiles;                   // 4
  std::vector<TDownloads> mailAccounts;                      // 5
  std::vector<TAccounts> sites;                              // 6
  std::vector<TCompanys> companies;                          // 7
  std::vector<TFSizes> windowPlacements;                     // 8
  std::array<std::array<int32_t, 2>, kListPositionPairs> listPositions{};  // 9
  std::array<std::string, kFolderCount> folders;             // 10 (1..8)
  std::array<TModeLayout, kLayoutModes> layouts;             // 11
  std::array<TReportSlot, kReportSlots> reportSlots;         // 12
  std::array<BigTime, kReadIntervals> readIntervals;         // 13
  TFolderLists folderLists;                                  // 14
  std::array<TSetting, kSettingsCount> settings = DefaultSettings();  // 15
  std::array<int32_t, kColourCount> colours{};               // 16
  std::array<std::vector<TSC>, kColourLists> colourLists;    // 17
  std::vector<std::string> searchHistory;                    // 17

  // Not stored. Sites are written in siteOrder (the display order; entries
  // out of range or repeated are skipped); an empty siteOrder writes every
  // site with a name in index order. Loading sets it to 0..n-1.
  std::vector<int32_t> siteOrder;
  // Not stored: the names of the first colour list (client states).
  std::vector<std::string> stateNames;
  bool operator==(const ProgramData&) const = default;
};

// Post-processing of a loaded Data file that belongs to other modules.
// Every member may be empty (then nothing happens).
struct DataLoadHooks {
  // Brings a relative interval up to date; toMonths rounds to whole months
  // (sites' read intervals).
  std::function<void(BigTime& interval, bool toMonths)> updateInterval;
  // Called after view mode `mode`'s widths were read, to recompute its column positions.
  std::function<void(int mode, const TModeLayout& layout)> layoutRead;
  // The display text of a referer link (kind 9).
  std::function<std::string(const std::string& url)> refererDisplay;
};

// Writes the Data sections (without the format marker). Any thread.
void EncodeProgramData(const ProgramData& d, Writer& w);
// Reads the Data sections into d and applies the post-processing of a load
// (mainMailAccount rule, size unit, state names, hooks). Returns false when
// the bytes end or are damaged before the last section; d then holds what
// was read up to the damage, with the post-processing applied.
bool DecodeProgramData(Reader& r, ProgramData& d, const DataLoadHooks& hooks = {});

}  // namespace vondrel::store
