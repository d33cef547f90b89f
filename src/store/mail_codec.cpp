// Fields of the mail, address and attachment kinds (0, 3, 4).
#include "store/record_codec.h"

namespace vondrel::store {

// The field order here must match DecodeRecord exactly: fixed fields first, then the texts, then
// the four link lists and the mass-mail entries.
void EncodeRecord(const TMails& m, Writer& w) {
  w.Byte(m.inUse);
  w.Float64(m.date);
  w.Byte(m.unread);
  w.Int32(m.client);
  w.Int32(m.order);
  w.Byte(m.folder);
  w.Byte(m.homeFolder);
  w.Byte(m.charset);
  w.Int32(m.replyMail);
  w.Byte(m.hold);
  w.Text(m.rawRecipients);
  w.Text(m.rawFrom);
  w.Text(m.subject);
  w.Text(m.body);
  w.Text(m.htmlBody);
  w.Text(m.rawHeaders);
  w.Text(m.massHistory);
  w.Int32(m.fromLink);
  w.Byte(m.receiptRequested);
  w.IntList(m.toLinks);
  w.IntList(m.ccLinks);
  w.IntList(m.bccLinks);
  w.IntList(m.attachmentList);
  w.Byte(m.massMode);
  // The mass list has no shared helper: its high is written, then a byte and two int32s per entry.
  w.High(m.massList.size());
  for (const TMassEntry& e : m.massList) {
    w.Byte(e.pending);
    w.Int32(e.client);
    w.Int32(e.order);
  }
}

bool DecodeRecord(Reader& r, TMails& m) {
  // Resetting first means nothing from the record's earlier content survives the decode.
  m = TMails{};
  m.inUse = r.Byte();
  m.date = r.Float64();
  m.unread = r.Byte();
  m.client = r.Int32();
  m.order = r.Int32();
  m.folder = r.Byte();
  m.homeFolder = r.Byte();
  m.charset = r.Byte();
  m.replyMail = r.Int32();
  m.hold = r.Byte();
  r.Text(m.rawRecipients);
  r.Text(m.rawFrom);
  r.Text(m.subject);
  r.Text(m.body);
  r.Text(m.htmlBody);
  r.Text(m.rawHeaders);
  r.Text(m.massHistory);
  m.fromLink = r.Int32();
  m.receiptRequested = r.Byte();
  r.IntList(m.toLinks);
  r.IntList(m.ccLinks);
  r.IntList(m.bccLinks);
  r.IntList(m.attachmentList);
  m.massMode = r.Byte();
  // 9 is a byte and two int32s, the smallest encoded entry.
  ReadList(r, m.massList, 9, [](Reader& r, TMassEntry& e) {
    e.pending = r.Byte();
    e.client = r.Int32();
    e.order = r.Int32();
  });
  // The result is true only if every field, the mass list included, was read without damage.
  return r.ok();
}

void EncodeRecord(const TLinks& l, Writer& w) {
  w.Byte(l.inUse);
  w.Text(l.name);
  w.Text(l.address);
}

bool DecodeRecord(Reader& r, TLinks& l) {
  l = TLinks{};
  l.inUse = r.Byte();
  r.Text(l.name);
  r.Text(l.address);
  return r.ok();
}

void EncodeRecord(const TAttachments& a, Writer& w) {
  w.Byte(a.inUse);
  w.Int32(a.offset);
  w.Int32(a.size);
  w.Int32(a.container);
  w.Text(a.fileName);
}

bool DecodeRecord(Reader& r, TAttachments& a) {
  // Resetting first means nothing from the record's earlier content survives the decode.
  a = TAttachments{};
  a.inUse = r.Byte();
  a.offset = r.Int32();
  a.size = r.Int32();
  a.container = r.Int32();
  r.Text(a.fileName);
  return r.ok();
}

}  // namespace vondrel::store
