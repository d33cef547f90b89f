// Reading a registration-service notification or one export-file line into
// the parsed-order dictionary: labels (whole body and the purchaser and
// shipping blocks), export columns by the recognised header, the RegNow
// letter codes, name and address normalisation; and the readers of the
// dates and amounts it holds. Everything read is outside input: values are
// cut at kMaxParsedText, numbers read leniently (0 when unreadable), dates
// that cannot be read give 0. No tables are touched. Any thread for
// separate objects.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "book/order_import/order_sources.h"

namespace vondrel::book {

class OrderParser {
 public:
  explicit OrderParser(const OrderSourceDefs& defs) : defs_(defs) {}

  // ParseDO with flag 1: the dictionary cleared, then `body` (CR LF lines)
  // parsed by the labels of `source` and normalised. True when the buyer's
  // name (code 1) is not empty.
  bool ParseMail(std::string_view body, int source);
  // ParseDO with flag 4: the dictionary cleared, `line` split by the current
  // column mapping and normalised as a line of `source`. True as above.
  bool ParseLine(std::string_view line, int source);
  // GetUD: splits an export line into fields (trimmed with `trim`). A header
  // line: returns the source whose keys every field equals (3 or 4, 0 none)
  // and, when one is found, the column mapping becomes that header's. A data
  // line: its fields go into the dictionary by the mapping; returns 0.
  int GetUD(std::string_view line, bool isHeader, bool trim);

  const std::string& operator[](int code) const { return dict_[static_cast<size_t>(code)]; }
  std::string& at(int code) { return dict_[static_cast<size_t>(code)]; }
  const ParsedOrder& dictionary() const { return dict_; }
  void Clear();

  // The source of the current column mapping (0: none recognised yet) and
  // the key of its first column.
  int mappingSource() const { return mappingSource_; }
  const std::string& firstColumnKey() const { return firstKey_; }
  const OrderSourceDefs& definitions() const { return defs_; }

 private:
  void Set(int code, std::string value);
  void LabelsIn(std::string_view text, int source, bool (*which)(int code), bool onlyNonEmpty,
                bool untrimmedCompany);
  void Normalise(int source);

  const OrderSourceDefs& defs_;
  ParsedOrder dict_;
  std::vector<int> columns_;  // code of column n
  int mappingSource_ = 0;
  std::string firstKey_;
};

// Splits an export line at every "|" and every "," directly followed by a
// double quote; a separator at the end gives no empty last field.
std::vector<std::string_view> SplitExportLine(std::string_view line);

// SToFull: the RegNow letter codes of a payment method (what 1) or an
// order state (what 2) written out; other texts, and every text of another
// source, stay as they are.
std::string SToFull(const std::string& text, int source, int what);

// Name normalisation (lower case, single spaces, a space after a comma,
// capitals at word starts) and address normalisation (the spacing alone).
std::string NameNormal(std::string_view text);
std::string AddressNormal(std::string_view text);

// "Wed Jan 02 15:04:05 2008" (month at characters 5-7, day 9-10, time
// 12-19, year 21-24); 0 when it is not such a date.
double ReadLongDate(std::string_view text);
// "01/31/2008" (month, day, year at characters 1-2, 4-5, 7-10); 0 when not.
double ReadSlashDate(std::string_view text);
// The number in a text: every digit, sign and separator of it read as one
// number (0 when that is no number).
float NumberIn(std::string_view text);
// The first number in a text (from its first digit up to the first
// character that cannot continue it); 0 when there is none.
float FirstNumber(std::string_view text);
// The first whole number in a text and where it ends; -1 end when none.
int32_t FirstWholeNumber(std::string_view text, size_t* end = nullptr);

// Bare LF line ends become CR LF (labels end at CR).
std::string CrLfLines(std::string_view text);

}  // namespace vondrel::book
