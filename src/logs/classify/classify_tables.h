// The built-in classification tables: search engines, the robot, system and
// browser rows matched in user agents, and the page and picture extensions.
// Constant data, in table order (the order decides which row wins); any thread.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace vondrel::logs {

// One row of a search engine: the host stem it answers to and the query key
// that precedes the phrase. An empty stem ends the engine's rows.
struct TSearchRow {
  std::string_view stem;
  std::string_view key;
};

inline constexpr int kSearchRowsMax = 10;

// One search engine; its number is its position in SearchEngines().
struct TSearchD {
  std::string_view name;
  std::string_view headerKey;  // alternative query key, may be empty
  TSearchRow rows[kSearchRowsMax];
};

// One robot, system or browser row: key (case-sensitive substring of the user
// agent) and display name.
struct TSB {
  std::string_view key;
  std::string_view name;
};

// One of the three user-agent tables; its rows in table order.
struct TUserAgentD {
  std::span<const TSB> rows;
};

// A named list of file extensions, each with its leading dot.
struct TExtensionData {
  std::string_view name;
  std::span<const std::string_view> extensions;
};

// File types: 0 other, 1 page, 2 picture.
inline constexpr uint8_t kFileTypeOther = 0;
inline constexpr uint8_t kFileTypePage = 1;
inline constexpr uint8_t kFileTypePicture = 2;

// Engines 0..36 and the closing engine " " (37), which has no rows.
std::span<const TSearchD> SearchEngines();

enum class UserAgentTable : uint8_t { kRobots = 0, kSystems = 1, kBrowsers = 2 };
inline constexpr int kUserAgentTableCount = 3;

const TUserAgentD& UserAgentRows(UserAgentTable table);

// Type 1 (pages) and type 2 (pictures).
const TExtensionData& PageExtensions();
const TExtensionData& PictureExtensions();

}  // namespace vondrel::logs
