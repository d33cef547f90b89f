// Layouts of the whole-file kinds 9, 10, 12, 13 and 14 (without the format
// marker; the Data kind 11 is data_file.h). Decoders replace the table with
// what they read and return false when the bytes end or a length is
// damaged; the table then holds the entries read whole before the damage.
// Pure functions; any thread.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "store/codec.h"
#include "store/records.h"

namespace vondrel::store {

// At most kMaxReferers entries are written; a longer stored list keeps its
// first kMaxReferers entries. display comes from displayOf (empty when unset).
void EncodeReferers(const std::vector<TRefererEntry>& v, Writer& w);
bool DecodeReferers(Reader& r, std::vector<TRefererEntry>& v,
                    const std::function<std::string(const std::string&)>& displayOf = {});

// At most kMaxNotes notes are written; a longer stored list keeps its first kMaxNotes.
void EncodeNotes(const std::vector<TNote>& v, Writer& w);
bool DecodeNotes(Reader& r, std::vector<TNote>& v);

void EncodeLines(const std::vector<TLines>& v, Writer& w);
bool DecodeLines(Reader& r, std::vector<TLines>& v);

void EncodeMoneys(const std::vector<TMoneys>& v, Writer& w);
bool DecodeMoneys(Reader& r, std::vector<TMoneys>& v);

void EncodePrices(const TPriceBook& p, Writer& w);
bool DecodePrices(Reader& r, TPriceBook& p);

}  // namespace vondrel::store
