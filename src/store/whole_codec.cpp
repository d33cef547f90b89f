/*
 * Turns the referer, note, template-line, money and price-book tables into Writer bytes and back
 * through a Reader. Each list is a High count followed by each entry's fields in a fixed order,
 * and the decoder reads them in that same order, so a field added on one side must go in at the
 * same place on the other. Entries are read one at a time and reading stops at the first entry the
 * Reader cannot finish. Each decoder's result is the Reader's ok() state after its last read.
 */
#include "store/whole_codec.h"

#include <algorithm>

namespace vondrel::store {
namespace {

// Reads `high` and then at most limit entries.
template <class T, class F>
void ReadLimited(Reader& r, std::vector<T>& v, size_t minBytes, size_t limit, F readOne) {
  // Clearing first means a failed decode leaves only what this call read, never entries from an
  // earlier load.
  v.clear();
  // minBytes is the fewest bytes one entry can take and is passed to Count with the stream; limit
  // caps the result, so a longer stored list yields only its first limit entries and the remaining
  // bytes are left unread.
  size_t n = std::min(r.Count(minBytes), limit);
  v.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    // Each entry starts value-initialised, so a field that a failed read leaves untouched holds
    // zero or empty.
    T item{};
    readOne(r, item);
    // Stops at the first entry the Reader could not finish, so v holds exactly the entries read
    // whole before the damage.
    if (!r.ok()) return;
    v.push_back(std::move(item));
  }
}

}  // namespace

void EncodeReferers(const std::vector<TRefererEntry>& v, Writer& w) {
  // Caps the written count, matching what DecodeReferers keeps: a list of 1100 writes only its
  // first kMaxReferers entries.
  size_t n = std::min(v.size(), static_cast<size_t>(kMaxReferers));
  // The file tests show the count lands on disk as count minus one, so an empty list writes -1.
  w.High(n);
  for (size_t i = 0; i < n; ++i) {
    w.Int32(v[i].day);
    w.Text(v[i].url);
  }
}

bool DecodeReferers(Reader& r, std::vector<TRefererEntry>& v,
                    const std::function<std::string(const std::string&)>& displayOf) {
  // 6 is the smallest encoded entry: 4 bytes of day plus 2 for an empty text.
  ReadLimited(r, v, 6, kMaxReferers, [&](Reader& r, TRefererEntry& e) {
    e.day = r.Int32();
    r.Text(e.url);
    // display is not stored; it is rebuilt from url only when a displayOf hook is given, and
    // otherwise stays empty.
    if (displayOf) e.display = displayOf(e.url);
  });
  // True even when a capped list leaves bytes after the last kept entry.
  return r.ok();
}

void EncodeNotes(const std::vector<TNote>& v, Writer& w) {
  size_t n = std::min(v.size(), static_cast<size_t>(kMaxNotes));
  w.High(n);
  for (size_t i = 0; i < n; ++i) {
    const TNote& note = v[i];
    w.Int32(note.day);
    // The IP goes out as four raw bytes and comes back byte by byte in DecodeNotes.
    w.Raw(note.ip.data(), 4);
    w.Byte(note.parts);
    w.Text(note.host);
    w.Text(note.cookie);
    w.Text(note.text);
  }
}

bool DecodeNotes(Reader& r, std::vector<TNote>& v) {
  // 15 = 4 (day) + 4 (IP) + 1 (parts) + three texts of at least 2 bytes each.
  ReadLimited(r, v, 15, kMaxNotes, [](Reader& r, TNote& note) {
    note.day = r.Int32();
    for (auto& b : note.ip) b = r.Byte();
    note.parts = r.Byte();
    r.Text(note.host);
    r.Text(note.cookie);
    r.Text(note.text);
  });
  return r.ok();
}

void EncodeLines(const std::vector<TLines>& v, Writer& w) {
  w.High(v.size());
  for (const TLines& l : v) {
    w.Byte(l.inUse);
    w.Text(l.name);
    w.Text(l.subject);
    w.Text(l.text);
    w.Int32(l.colour);
    w.Byte(l.kind);
    w.Int32(l.type);
  }
}

bool DecodeLines(Reader& r, std::vector<TLines>& v) {
  // 16 = 1 + three texts of 2 + 4 + 1 + 4, the smallest encoded line.
  ReadList(r, v, 16, [](Reader& r, TLines& l) {
    l.inUse = r.Byte();
    r.Text(l.name);
    r.Text(l.subject);
    r.Text(l.text);
    l.colour = r.Int32();
    l.kind = r.Byte();
    l.type = r.Int32();
  });
  return r.ok();
}

void EncodeMoneys(const std::vector<TMoneys>& v, Writer& w) {
  w.High(v.size());
  for (const TMoneys& m : v) {
    w.Byte(m.inUse);
    w.Byte(m.marked);
    w.Float64(m.date);
    w.Text(m.name);
    w.Text(m.note);
    w.Float32(m.unitPrice);
    w.Float32(m.amount);
    w.Int32(m.goodsIndex);
    w.Int32(m.orderIndex);
    w.Int32(m.count);
    w.UInt32(m.moneyValueA);
    w.UInt32(m.moneyValueB);
    w.Byte(m.type);
    w.Int32(m.categoryIndex);
  }
}

bool DecodeMoneys(Reader& r, std::vector<TMoneys>& v) {
  // 47 is the smallest record: the fixed fields take 43 bytes and each of the two texts at least
  // 2.
  ReadList(r, v, 47, [](Reader& r, TMoneys& m) {
    m.inUse = r.Byte();
    m.marked = r.Byte();
    m.date = r.Float64();
    r.Text(m.name);
    r.Text(m.note);
    m.unitPrice = r.Float32();
    m.amount = r.Float32();
    m.goodsIndex = r.Int32();
    m.orderIndex = r.Int32();
    m.count = r.Int32();
    m.moneyValueA = r.UInt32();
    m.moneyValueB = r.UInt32();
    m.type = r.Byte();
    m.categoryIndex = r.Int32();
  });
  return r.ok();
}

void EncodePrices(const TPriceBook& p, Writer& w) {
  // The book nests: a High count of lists, each with its name and its own High count of rows, then
  // four path texts after all the lists.
  w.High(p.lists.size());
  for (const TPrices& list : p.lists) {
    w.Text(list.name);
    w.High(list.rows.size());
    for (const TStringPrice& row : list.rows) {
      w.Int32(row.goodsIndex);
      w.UInt32(row.rowValue);
      w.Byte(row.enabled);
      w.Byte(row.kit);
      w.Byte(row.addName);
      w.Byte(row.rowFlag);
      w.Text(row.name);
      w.Text(row.description);
      w.Text(row.code);
    }
  }
  w.Text(p.templatePath);
  w.Text(p.goodsBlocksPath);
  w.Text(p.objectBlocksPath);
  w.Text(p.outputPath);
}

bool DecodePrices(Reader& r, TPriceBook& p) {
  // Resets the whole book, paths included, so nothing from an earlier load survives a decode that
  // stops early.
  p = TPriceBook{};
  // 6 = an empty name (2) plus the row count (4).
  ReadList(r, p.lists, 6, [](Reader& r, TPrices& list) {
    r.Text(list.name);
    // 18 = 4 + 4 + four flag bytes + three texts of 2.
    ReadList(r, list.rows, 18, [](Reader& r, TStringPrice& row) {
      row.goodsIndex = r.Int32();
      row.rowValue = r.UInt32();
      row.enabled = r.Byte();
      row.kit = r.Byte();
      row.addName = r.Byte();
      row.rowFlag = r.Byte();
      r.Text(row.name);
      r.Text(row.description);
      r.Text(row.code);
    });
  });
  r.Text(p.templatePath);
  r.Text(p.goodsBlocksPath);
  r.Text(p.objectBlocksPath);
  r.Text(p.outputPath);
  // One ok() check at the end covers damage anywhere, from the list counts through the last path.
  return r.ok();
}

}  // namespace vondrel::store
