/*
 * Implements the note dialog's rules. NoteAddressChoices lists the address forms a note can match,
 * each with its parts count, and NoteChoiceOf finds the list position of a stored parts value.
 * SaveNote cleans the text and writes the note into the table, either in place or into a new or
 * reused slot.
 */
#include "logs/view/note_dialog_model.h"

#include <algorithm>

#include "logs/classify/ip_address.h"
#include "logs/view/visitor_links.h"

namespace vondrel::logs {

std::vector<NoteChoice> NoteAddressChoices(const store::TNote& v) {
  const IP ip = IPFromBytes(v.ip);
  IP6 ip6;
  // An address of 0 means no IPv4 address, so the host text is tried as an IPv6 address.
  if (ip == 0 && HostIP6(v.host, ip6)) {
    // An IPv6 client: the address and its /64, /48 and /32 prefixes.
    std::vector<NoteChoice> out;
    // NoteIP6Bits maps parts 4 to 1 to the prefix lengths; by the tests, 3 gives /64, 2 gives /48
    // and 1 gives /32.
    for (uint8_t parts : {uint8_t{4}, uint8_t{3}, uint8_t{2}, uint8_t{1}})
      out.push_back({IP6PrefixToStr(ip6, NoteIP6Bits(parts)), parts});
    return out;
  }
  // A host that is not IPv6 gives a single choice that matches the whole host.
  if (ip == 0) return {{v.host, 4}};
  std::vector<NoteChoice> out;
  for (uint8_t parts : {uint8_t{4}, uint8_t{3}, uint8_t{2}}) out.push_back({IPToStr(ip, parts), parts});
  return out;
}

int NoteChoiceOf(const std::vector<NoteChoice>& choices, uint8_t parts) {
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].parts == parts) return static_cast<int>(i);
  // Falls back to the first choice when no parts value fits.
  return 0;
}

int32_t SaveNote(std::vector<store::TNote>& notes, int32_t index, store::TNote note, const std::string& text,
                 uint8_t parts, int32_t today) {
  note.text = text;
  for (char& ch : note.text)
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = ' ';
  if (note.text.empty()) return -1;
  note.parts = parts;
  note.day = today;
  // An out-of-range index counts as a new note.
  if (index < 0 || static_cast<size_t>(index) >= notes.size()) {
    if (notes.size() < static_cast<size_t>(store::kMaxNotes)) {
      notes.push_back(std::move(note));
      return static_cast<int32_t>(notes.size() - 1);
    }
    // min_element returns the first of equal smallest days; with days 200, 50, 50 the note at
    // index 1 is replaced.
    index = static_cast<int32_t>(
        std::min_element(notes.begin(), notes.end(),
                         [](const store::TNote& a, const store::TNote& b) { return a.day < b.day; }) -
        notes.begin());
  }
  notes[static_cast<size_t>(index)] = std::move(note);
  return index;
}

}  // namespace vondrel::logs
