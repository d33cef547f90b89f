// Fields of the client and order kinds (1, 2).
#include "store/record_codec.h"

namespace vondrel::store {

// Field order here is the file format: DecodeRecord must read the same fields in the same order,
// and any change makes existing files decode wrongly.
void EncodeRecord(const TUsers& u, Writer& w) {
  w.Byte(u.inUse);
  w.Byte(u.hasNews);
  w.Byte(u.group);
  w.Float64(u.registered);
  w.Float64(u.lastActivity);
  w.Float64(u.sentDate);
  w.Float64(u.deliveredDate);
  w.Int32(u.timeOffset);
  w.Byte(u.country);
  w.Float32(u.lastOrderSum);
  w.Float32(u.lastDeliveryCost);
  w.UInt32(u.clientValueA);
  w.UInt32(u.clientValueB);
  w.Text(u.folder);
  w.IntList(u.emails);
  // Written with no count. DecodeRecord reads as many texts as a default TUsers holds in data, so
  // the two agree only while that number is fixed.
  for (const auto& s : u.data) w.Text(s);
  w.IntList(u.ips);
  w.TextList(u.cookies);
  WriteHistory(u.history, w);
}

bool DecodeRecord(Reader& r, TUsers& u) {
  // Resetting first means a failed read leaves zeros and empty texts instead of values from the
  // record's earlier contents.
  u = TUsers{};
  u.inUse = r.Byte();
  u.hasNews = r.Byte();
  u.group = r.Byte();
  u.registered = r.Float64();
  u.lastActivity = r.Float64();
  u.sentDate = r.Float64();
  u.deliveredDate = r.Float64();
  u.timeOffset = r.Int32();
  u.country = r.Byte();
  u.lastOrderSum = r.Float32();
  u.lastDeliveryCost = r.Float32();
  u.clientValueA = r.UInt32();
  u.clientValueB = r.UInt32();
  r.Text(u.folder);
  r.IntList(u.emails);
  for (auto& s : u.data) r.Text(s);
  r.IntList(u.ips);
  r.TextList(u.cookies);
  ReadHistory(r, u.history);
  // ok() is tested once, after every field: after a failure each later read returns zero or empty,
  // so a short block gives false.
  return r.ok();
}

void EncodeRecord(const TOrders& o, Writer& w) {
  w.Byte(o.inUse);
  w.Float64(o.created);
  w.Float32(o.sum);
  w.Float64(o.sentDate);
  w.Float64(o.deliveredDate);
  w.Float32(o.ourDeliveryCost);
  w.Byte(o.waybillsReturned);
  w.Int32(o.companyIndex);
  w.Byte(o.country);
  w.Float32(o.weight);
  w.Int32(o.quantity);
  w.Float32(o.reportedTotal);
  w.Float32(o.reportedProfit);
  w.Float32(o.tax);
  w.Float32(o.affiliateFee);
  w.Float32(o.profit);
  w.Float32(o.total);
  w.Float32(o.surcharge);
  w.Float32(o.deliveryPrice);
  w.Float32(o.totalWithDelivery);
  w.Byte(o.orderFolder);
  w.Byte(o.source);
  w.Byte(o.deliveryService);
  w.Int32(o.ip);
  w.Int32(o.affiliateIndex);
  w.Int32(o.offerIndex);
  w.Int32(o.productIndex);
  for (const auto& s : o.data) w.Text(s);
  // The lines list carries a count; data above does not.
  w.High(o.lines.size());
  for (const TOrderGood& g : o.lines) {
    w.Int32(g.goodsIndex);
    w.Int32(g.quantity);
    w.Float32(g.unitPrice);
    w.Float32(g.lineTotal);
    w.Float32(g.lineWeight);
    w.Byte(g.lineKind);
    w.Text(g.name);
    w.Text(g.serial);
  }
  WriteHistory(o.history, w);
}

bool DecodeRecord(Reader& r, TOrders& o) {
  o = TOrders{};
  o.inUse = r.Byte();
  o.created = r.Float64();
  o.sum = r.Float32();
  o.sentDate = r.Float64();
  o.deliveredDate = r.Float64();
  o.ourDeliveryCost = r.Float32();
  o.waybillsReturned = r.Byte();
  o.companyIndex = r.Int32();
  o.country = r.Byte();
  o.weight = r.Float32();
  o.quantity = r.Int32();
  o.reportedTotal = r.Float32();
  o.reportedProfit = r.Float32();
  o.tax = r.Float32();
  o.affiliateFee = r.Float32();
  o.profit = r.Float32();
  o.total = r.Float32();
  o.surcharge = r.Float32();
  o.deliveryPrice = r.Float32();
  o.totalWithDelivery = r.Float32();
  o.orderFolder = r.Byte();
  o.source = r.Byte();
  o.deliveryService = r.Byte();
  o.ip = r.Int32();
  o.affiliateIndex = r.Int32();
  o.offerIndex = r.Int32();
  o.productIndex = r.Int32();
  for (auto& s : o.data) r.Text(s);
  // 25 is the smallest encoded line: 4+4 for the two ints, 3×4 for the floats, 1 for the byte and
  // 2+2 for two empty texts. Count rejects a count that cannot fit in the bytes left.
  ReadList(r, o.lines, 25, [](Reader& r, TOrderGood& g) {
    g.goodsIndex = r.Int32();
    g.quantity = r.Int32();
    g.unitPrice = r.Float32();
    g.lineTotal = r.Float32();
    g.lineWeight = r.Float32();
    g.lineKind = r.Byte();
    r.Text(g.name);
    r.Text(g.serial);
  });
  ReadHistory(r, o.history);
  return r.ok();
}

}  // namespace vondrel::store
