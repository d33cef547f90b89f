/*
 * Parses the table text line by line into three per-section row lists, dropping bad lines and
 * recording why; ExtraUserAgentRows parses the compiled-in text once into a function-local static.
 * A section header sets the current table for every following row until the next header. "over:"
 * keys are resolved to built-in row indices by a linear search of that section's built-in table.
 */
#include "logs/classify/user_agent_extra.h"

namespace vondrel::logs {
namespace {

constexpr size_t kNameMax = 100;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The next field of a row up to "|" (or the end); `rest` moves past it.
std::string_view NextField(std::string_view& rest) {
  const size_t bar = rest.find('|');
  std::string_view field = rest.substr(0, bar);
  rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  return Trim(field);
}

int BuiltInRow(UserAgentTable table, std::string_view key) {
  const auto& rows = UserAgentRows(table).rows;
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows[r].key == key) return static_cast<int>(r);
  return -1;
}

}  // namespace

ExtraUserAgentTables ParseExtraUserAgents(std::string_view text, std::vector<std::string>* errors) {
  ExtraUserAgentTables out;
  int table = -1;
  int lineNo = 0;
  // lineNo is incremented before any check, so messages carry the 1-based number of the line just
  // read.
  auto fail = [&](const std::string& why) {
    if (errors) errors->push_back("line " + std::to_string(lineNo) + ": " + why);
  };
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    const std::string_view line = Trim(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    if (line == "[robots]" || line == "[systems]" || line == "[browsers]") {
      // The section index 0, 1 or 2 is later cast to UserAgentTable and used to index out.rows.
      table = line == "[robots]" ? 0 : line == "[systems]" ? 1 : 2;
      continue;
    }
    if (table < 0) {
      fail("row before a section");
      continue;
    }
    if (line.find('|') == std::string_view::npos) {
      fail("no \"|\" between key and name");
      continue;
    }
    std::string_view rest = line;
    const std::string_view key = NextField(rest);
    const std::string_view name = NextField(rest);
    if (key.empty() || name.empty()) {
      fail("empty key or name");
      continue;
    }
    // A name longer than kNameMax is cut to that length, not rejected.
    ExtraUserAgentRow row{std::string(key), std::string(name.substr(0, kNameMax)), {}};
    const std::string_view over = NextField(rest);
    bool ok = true;
    if (!over.empty()) {
      // The third field must begin with exactly "over:", so "under: Chrome" drops the row.
      if (over.substr(0, 5) != "over:") {
        fail("third field is not \"over:\"");
        continue;
      }
      std::string_view keys = over.substr(5);
      // One unknown key drops the whole row, not just that key: "over: Chrome, NoSuchKey" keeps
      // nothing.
      while (ok && !keys.empty()) {
        const size_t comma = keys.find(',');
        const std::string_view k = Trim(keys.substr(0, comma));
        keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
        const int r = BuiltInRow(static_cast<UserAgentTable>(table), k);
        if (r < 0) {
          fail("\"" + std::string(k) + "\" is no built-in key of this section");
          ok = false;
        } else {
          row.over.push_back(r);
        }
      }
    }
    if (!ok) continue;
    // The cap is checked only after a row is otherwise valid, because the matcher keeps row
    // numbers in a byte.
    if (out.rows[table].size() >= kMaxExtraRows) {
      fail("too many rows in this section");
      continue;
    }
    out.rows[table].push_back(std::move(row));
  }
  return out;
}

const ExtraUserAgentTables& ExtraUserAgentRows() {
  // Errors are discarded here; the tests parse the same text with an errors vector to see them.
  static const ExtraUserAgentTables tables = ParseExtraUserAgents(ExtraUserAgentText(), nullptr);
  return tables;
}

}  // namespace vondrel::logs
