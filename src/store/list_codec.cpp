// Encodings of the list types shared by several kinds.
#include "store/record_codec.h"

namespace vondrel::store {

void WriteHistory(const std::vector<TMO>& v, Writer& w) {
  // Each writer puts the list's high first, then each entry field by field, in the order its
  // reader uses.
  w.High(v.size());
  for (const TMO& m : v) {
    w.Float64(m.when);
    w.Int32(m.mailIndex);
    w.Int32(m.orderIndex);
    w.Text(m.kind);
    w.Text(m.text);
  }
}

void ReadHistory(Reader& r, std::vector<TMO>& v) {
  // 20 is the smallest encoded entry: a double, two int32s and two text length prefixes
  // (8+4+4+2+2).
  ReadList(r, v, 20, [](Reader& r, TMO& m) {
    m.when = r.Float64();
    m.mailIndex = r.Int32();
    m.orderIndex = r.Int32();
    r.Text(m.kind);
    r.Text(m.text);
  });
}

void WriteLogFiles(const std::vector<TLogFile2>& v, Writer& w) {
  w.High(v.size());
  for (const TLogFile2& f : v) {
    w.Text(f.path);
    w.Text(f.head);
    w.Byte(f.active);
    w.Byte(f.seen);
    w.Int64(f.fileSize);
    w.Int64(f.remoteSize);
    w.Float64(f.date);
  }
}

void ReadLogFiles(Reader& r, std::vector<TLogFile2>& v) {
  // 30 is two text lengths (4), two bytes, two int64s and a double (4+2+16+8).
  ReadList(r, v, 30, [](Reader& r, TLogFile2& f) {
    r.Text(f.path);
    r.Text(f.head);
    f.active = r.Byte();
    f.seen = r.Byte();
    f.fileSize = r.Int64();
    f.remoteSize = r.Int64();
    f.date = r.Float64();
  });
}

void WriteFlagValues(const std::vector<TFlagValue>& v, Writer& w) {
  w.High(v.size());
  for (const TFlagValue& f : v) {
    w.Byte(f.flag);
    w.Int32(f.value);
  }
}

void ReadFlagValues(Reader& r, std::vector<TFlagValue>& v) {
  // 5 is one byte plus one int32.
  ReadList(r, v, 5, [](Reader& r, TFlagValue& f) {
    f.flag = r.Byte();
    f.value = r.Int32();
  });
}

void WriteColourList(const std::vector<TSC>& v, Writer& w) {
  w.High(v.size());
  for (const TSC& c : v) {
    w.Text(c.name);
    w.Int32(c.colour);
  }
}

void ReadColourList(Reader& r, std::vector<TSC>& v) {
  // 6 is a text length (2) plus an int32 (4).
  ReadList(r, v, 6, [](Reader& r, TSC& c) {
    r.Text(c.name);
    c.colour = r.Int32();
  });
}

}  // namespace vondrel::store
