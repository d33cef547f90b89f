// The rules of the note dialog (TNoteAdd): the address choices offered for
// a visitor and saving a note into the notes table (at most 1000 notes).
// Pure; interface thread (the notes table is the main window's).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace vondrel::logs {

struct NoteChoice {
  std::string text;   // as shown
  uint8_t parts = 4;  // leading address numbers that must match
};

// For a visitor with an address: the full address and its first three and
// first two numbers ("212.107.1.2", "212.107.1.---", "212.107.---.---").
// For a visitor whose host text is an IPv6 address: the address and its
// prefixes of 64, 48 and 32 bits (parts 4, 3, 2, 1). For a visitor with only
// another host text: the host.
std::vector<NoteChoice> NoteAddressChoices(const store::TNote& visitor);
// The choice that `parts` selects (0 when none fits).
int NoteChoiceOf(const std::vector<NoteChoice>& choices, uint8_t parts);

// Saves `note` (its ip, host and cookie as given) with `text` and the parts
// of `choice`: control characters of the text become spaces, the note gets
// day `today`. `index` >= 0 replaces that note; otherwise a new note takes
// the next index, or, when kMaxNotes exist, the place of the note with the
// oldest day (the first of equal ones). Returns the index written, -1 for an
// empty text.
int32_t SaveNote(std::vector<store::TNote>& notes, int32_t index, store::TNote note, const std::string& text,
                 uint8_t parts, int32_t today);

}  // namespace vondrel::logs
