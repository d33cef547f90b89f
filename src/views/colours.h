// The user's colour settings (20 entries, 14 named), with their names and
// defaults. Colours are 0x00BBGGRR. The values live in store::ProgramData::colours.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace vondrel::views {

constexpr int kColourSettings = 20;
constexpr int kNamedColours = 14;

enum ColourIndex : int {
  kColLogsSite = 0,
  kColLogsImage = 1,
  kColLogsPostHead = 2,
  kColLogsError = 3,
  kColLogsNote = 4,
  kColEvenRow = 5,
  kColDetailRow = 6,
  kColSelect = 7,
  kColActive = 8,
  kColReportBar = 9,
  kColActiveOrder = 10,
  kColMenu = 11,
  kColHeader = 12,
  kColForm = 13,
};

using Colours = std::array<int32_t, kColourSettings>;

// The defaults: 0..13 as listed in the settings dialog, 14..19 zero.
Colours DefaultColours();
// Puts the defaults in when every colour is 0: a Data file written before
// any colour was set (or by the command-line tool) has none.
void EnsureColours(Colours& colours);
// The name of a named colour in the interface language; "" for 14..19.
std::string ColourName(int index);

// Fixed colours of the painting rules.
constexpr int32_t kColourWhite = 0xFFFFFF;
constexpr int32_t kColourBlack = 0;
constexpr int32_t kColourHoverTab = 40 | (40 << 8) | (220 << 16);
constexpr int32_t kColourGreyTab = 150 | (150 << 8) | (150 << 16);
constexpr int32_t kColourStripFrame = 200 | (200 << 8) | (170 << 16);
constexpr int32_t kColourLoadingBox = 200 | (250 << 8) | (200 << 16);
constexpr int32_t kColourLink = 0 | (0 << 8) | (230 << 16);
// Tints of the detail lines of the mail, client and order panes.
constexpr std::array<int32_t, 4> kDetailTints = {255 | (230 << 8) | (230 << 16), 225 | (230 << 8) | (230 << 16),
                                                 240 | (240 << 8) | (240 << 16), 220 | (255 << 8) | (220 << 16)};

}  // namespace vondrel::views
