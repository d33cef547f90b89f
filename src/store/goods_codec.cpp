// Fields of the affiliate, offer, product and goods kinds (5-8).
#include "store/record_codec.h"

namespace vondrel::store {
namespace {

// Aliases of services 3..4 are written under the count 4.
void WriteAliases(const std::array<std::string, kAliasSlots>& alias, Writer& w) {
  // The count byte is the highest alias number stored; aliases start at number 3, so slots below 3
  // are never written.
  w.Byte(kAliasCountWritten);
  for (int n = 3; n <= kAliasCountWritten; ++n) w.Text(alias[n]);
}

// The count read decides how many aliases follow; those past the last slot
// are read and dropped.
void ReadAliases(Reader& r, std::array<std::string, kAliasSlots>& alias) {
  int count = r.Byte();
  std::string extra;
  // A count below 3 reads no alias. Numbers at or past kAliasSlots are read into a scratch string
  // and dropped, so a file that stores more aliases still decodes. The loop also stops at the
  // first failed read.
  for (int n = 3; n <= count && r.ok(); ++n) r.Text(n < kAliasSlots ? alias[n] : extra);
}

}  // namespace

void EncodeRecord(const TAffiliates& a, Writer& w) {
  w.Byte(a.inUse);
  w.Text(a.name);
  w.Text(a.code);
}

bool DecodeRecord(Reader& r, TAffiliates& a) {
  // Resetting first means nothing from the record's earlier content survives the decode.
  a = TAffiliates{};
  a.inUse = r.Byte();
  r.Text(a.name);
  r.Text(a.code);
  return r.ok();
}

void EncodeRecord(const TGoods2& g, Writer& w) {
  w.Byte(g.inUse);
  w.Text(g.name);
  WriteAliases(g.alias, w);
}

bool DecodeRecord(Reader& r, TGoods2& g) {
  g = TGoods2{};
  g.inUse = r.Byte();
  r.Text(g.name);
  ReadAliases(r, g.alias);
  return r.ok();
}

void EncodeRecord(const TGoods& g, Writer& w) {
  w.Byte(g.inUse);
  w.Int32(g.stock);
  w.Byte(g.hidden);
  w.Int32(g.typeIndex);
  w.Byte(g.isService);
  WriteAliases(g.alias, w);
  w.Float32(g.price);
  w.Float32(g.secondPrice);
  w.Float32(g.cost);
  w.Float32(g.weight);
  // goodsSpare is carried as a raw unsigned 32-bit value.
  w.UInt32(g.goodsSpare);
  // The twelve texts go in this fixed order, which DecodeRecord repeats exactly.
  for (const std::string* s : {&g.name, &g.parsingName, &g.notes, &g.kit, &g.warning,
                               &g.originCountry, &g.customsDeclaration, &g.priceImage,
                               &g.mainImage, &g.bigImage, &g.link, &g.variants})
    w.Text(*s);
}

bool DecodeRecord(Reader& r, TGoods& g) {
  g = TGoods{};
  g.inUse = r.Byte();
  g.stock = r.Int32();
  g.hidden = r.Byte();
  g.typeIndex = r.Int32();
  g.isService = r.Byte();
  ReadAliases(r, g.alias);
  g.price = r.Float32();
  g.secondPrice = r.Float32();
  g.cost = r.Float32();
  g.weight = r.Float32();
  g.goodsSpare = r.UInt32();
  for (std::string* s : {&g.name, &g.parsingName, &g.notes, &g.kit, &g.warning,
                         &g.originCountry, &g.customsDeclaration, &g.priceImage,
                         &g.mainImage, &g.bigImage, &g.link, &g.variants})
    r.Text(*s);
  return r.ok();
}

}  // namespace vondrel::store
