// Field encoding of the block-framed record kinds (0-8), in stored order.
// Encode appends the fields (from inUse on) to w. Decode resets rec and
// reads its fields from r; it returns false when the bytes end or a length
// is damaged, leaving the fields read before that and defaults after it.
// filePosition is neither written nor read. Pure functions; any thread.
#pragma once
#include "store/codec.h"
#include "store/records.h"

namespace vondrel::store {

void EncodeRecord(const TMails& rec, Writer& w);
bool DecodeRecord(Reader& r, TMails& rec);
void EncodeRecord(const TUsers& rec, Writer& w);
bool DecodeRecord(Reader& r, TUsers& rec);
void EncodeRecord(const TOrders& rec, Writer& w);
bool DecodeRecord(Reader& r, TOrders& rec);
void EncodeRecord(const TLinks& rec, Writer& w);
bool DecodeRecord(Reader& r, TLinks& rec);
void EncodeRecord(const TAttachments& rec, Writer& w);
bool DecodeRecord(Reader& r, TAttachments& rec);
void EncodeRecord(const TAffiliates& rec, Writer& w);
bool DecodeRecord(Reader& r, TAffiliates& rec);
void EncodeRecord(const TGoods2& rec, Writer& w);
bool DecodeRecord(Reader& r, TGoods2& rec);
void EncodeRecord(const TGoods& rec, Writer& w);
bool DecodeRecord(Reader& r, TGoods& rec);

// Shared list encodings.
void WriteHistory(const std::vector<TMO>& v, Writer& w);
void ReadHistory(Reader& r, std::vector<TMO>& v);
void WriteLogFiles(const std::vector<TLogFile2>& v, Writer& w);
void ReadLogFiles(Reader& r, std::vector<TLogFile2>& v);
void WriteFlagValues(const std::vector<TFlagValue>& v, Writer& w);
void ReadFlagValues(Reader& r, std::vector<TFlagValue>& v);
void WriteColourList(const std::vector<TSC>& v, Writer& w);
void ReadColourList(Reader& r, std::vector<TSC>& v);

}  // namespace vondrel::store
