// The in-place editors of the client view without widgets: which editor a
// cell's field code opens, what it shows first, how a change is written
// into the client, and the completion of the country editor.
// Interface thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "book/client_book.h"

namespace vondrel::book {

enum class CellEditor { Line, Memo, StateList, CountryList };
// Codes 9 (goods) and 12 (notes): the multi-line editor; 11 (state) the
// state list; kEditCountry the country list; every other code one line.
CellEditor EditorFor(int code);

// The editor's first text: the display name for code 1, else the cell's text.
std::string EditorText(const ClientBook& book, int32_t client, int code, const std::string& cellText);

// A change of the editor written into the client (not saved): code 1
// through ParseName, the e-mail code parsed into the addresses, the country
// code as the position of the text in `countryNames` (255 when absent),
// other contact codes as their text. False when nothing was written.
bool SetClientField(ClientBook& book, int32_t client, int code, std::string_view text,
                    const std::vector<std::string>& countryNames);

// Completion of the country editor: the typed prefix compared ignoring case
// with the start of each name in list order; the first match is the text
// with the caret after the prefix, else the prefix in lower case. An
// empty prefix completes to nothing.
struct Completion {
  std::string text;
  size_t caret = 0;
};
Completion CompleteCountry(std::string_view typed, const std::vector<std::string>& names);

}  // namespace vondrel::book
