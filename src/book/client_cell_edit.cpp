/*
 * Maps a client-view cell's field code to its in-place editor and first text, writes an edited
 * value into the client record held by the book, and completes typed country names. SetClientField
 * fetches the mutable record and dispatches on the code. EditorText and CompleteCountry only read.
 */
#include "book/client_cell_edit.h"

#include "book/client_producer.h"
#include "mail/links.h"
#include "util/cp1251.h"

namespace vondrel::book {

// Any code without its own case falls to the single-line editor, so a new multi-line field needs a
// case here.
CellEditor EditorFor(int code) {
  switch (code) {
    case store::kGoodsText:
    case store::kNotes: return CellEditor::Memo;
    case store::kState: return CellEditor::StateList;
    case kEditCountry: return CellEditor::CountryList;
    default: return CellEditor::Line;
  }
}

std::string EditorText(const ClientBook& book, int32_t client, int code, const std::string& cellText) {
  // Only the name code reads from the book. Every other code starts the editor with the cell's own
  // text unchanged.
  return code == store::kName ? book.GetName(client, false) : cellText;
}

bool SetClientField(ClientBook& book, int32_t client, int code, std::string_view text,
                    const std::vector<std::string>& countryNames) {
  store::TUsers* u = book.Mutable(client);
  // A missing record makes the call return false before any field is touched.
  if (!u) return false;
  if (code == store::kName) {
    book.ParseName(client, text);
  } else if (code == kEditEmails) {
    mail::ParseLink(book.mailStore(), text, &u->emails);
  } else if (code == kEditCountry) {
    // Reset first so an unmatched name leaves 255. The loop stops before index 255 because that
    // value means absent. For example, "Germany" in {"Russia","Germany"} gives 1.
    u->country = 255;
    for (size_t i = 0; i < countryNames.size() && i < 255; ++i)
      if (countryNames[i] == text) {
        u->country = static_cast<uint8_t>(i);
        break;
      }
  } else if (code >= 1 && code <= store::kUserDataFields) {
    u->data[static_cast<size_t>(code - 1)] = std::string(text);
  } else {
    return false;
  }
  return true;
}

Completion CompleteCountry(std::string_view typed, const std::vector<std::string>& names) {
  const std::string prefix = util::LowerCase(typed);
  if (prefix.empty()) return {};  // an emptied field stays empty
  // Names are scanned in list order and the first one whose lower-cased head equals the prefix
  // wins. "GEO" against {"Austria","Germany","Georgia"} gives "Georgia" with the caret at 3, the
  // typed length.
  for (const std::string& n : names)
    if (n.size() >= prefix.size() && util::LowerCase(std::string_view(n).substr(0, prefix.size())) == prefix)
      return {n, typed.size()};
  // With no match the prefix is returned lower-cased, so "Xy" gives "xy" with the caret at 2.
  return {prefix, typed.size()};
}

}  // namespace vondrel::book
