// A tiny INI document: "[section]" headers and "key=value" lines. Keeps every
// other line (comments, blanks) so a rewrite changes only the value it sets.
// Pure in-memory; any thread for separate objects.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vondrel::core {

class IniFile {
 public:
  // Replaces the content with the parsed text. Never fails: lines that are
  // neither headers nor pairs are kept as they are. Keys and section names
  // compare case-insensitively (ASCII), as the Windows registry does.
  void Parse(std::string_view text);
  std::string Format() const;

  // The value of key in section, or nullopt when either is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Sets (or adds) key in section, adding the section at the end when missing.
  // Returns false, changing nothing, when a name or the value holds a line break
  // or a name is empty, holds '=' or (for sections) ']'.
  bool Set(std::string_view section, std::string_view key, std::string_view value);

 private:
  struct Line {
    std::string raw;      // the line as read (used for other lines)
    std::string key;      // non-empty for a key=value line
    std::string value;
  };
  struct Section {
    std::string name;     // empty for the lines before the first header
    std::vector<Line> lines;
  };
  Section* Find(std::string_view name);
  const Section* Find(std::string_view name) const;

  std::vector<Section> sections_;
};

}  // namespace vondrel::core
