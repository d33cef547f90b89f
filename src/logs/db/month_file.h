// The month file: visitor records back to back, the statistics block, the
// index (record offset and firstRow per visitor) and a 24-byte trailer
// (A = visitor area size, B = statistics size, N = visitors, R = display rows,
// month date). Little-endian; strings are a 16-bit length and the bytes.
// Encoding and bounded decoding only, no file access. Pure; any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "logs/db/day_data.h"
#include "logs/db/visitor.h"

namespace vondrel::logs {

inline constexpr std::string_view kStatisticsHeader3 = "Version: 3.0        ";
inline constexpr std::string_view kStatisticsHeader2 = "Version: 2.0        ";
inline constexpr size_t kStatisticsHeaderSize = 20;
inline constexpr size_t kMonthTrailerSize = 24;
inline constexpr size_t kIndexEntrySize = 8;

struct MonthTrailer {
  uint32_t visitorBytes = 0;     // A
  uint32_t statisticsBytes = 0;  // B
  uint32_t visitors = 0;         // N
  uint32_t rows = 0;             // R
  double month = 0;
};

// Reads the trailer from the last 24 bytes of a file of fileSize bytes.
// Returns true when the file is valid: longer than 24 bytes, 0 < N and R
// within signed 32 bits, and fileSize == A + B + 8 N + 24.
bool ParseMonthTrailer(std::string_view last24, uint64_t fileSize, MonthTrailer& out);
void AppendMonthTrailer(std::string& out, const MonthTrailer& t);
// Appends one index entry: the record's offset and its firstRow.
void AppendIndexEntry(std::string& out, uint32_t offset, int32_t firstRow);

// "<year>-<English month name>.dat" of the month of the date.
std::string MonthFileName(double date);

// A hit's size and a request's total bytes are stored in 32 bits: larger
// values are stored as the largest, 0xFFFFFFFF (the day statistics carry
// the true 64-bit sums). Read back, the field is unsigned.
uint32_t StoredBytes(int64_t bytes);

// Appends the stored form of a visitor (with the host string: version 3).
void AppendVisitorRecord(std::string& out, const TVisitor& v);
// Reads a visitor record; hasHost is false for files of versions 0 and 2.
// Fills the stored fields and clears the rest (derived lists stay for
// Load2IP). Returns false when the record runs past the bytes given or
// a hit refers to a referer, user agent or request the record lacks.
bool ReadVisitorRecord(std::string_view bytes, bool hasHost, TVisitor& v);

// How much of a visitor record ReadVisitorHead reads: the address (and the
// host text when the address is 0.0.0.0), then the cookie, then the first
// time and the duration.
enum class VisitorPart { kAddress, kLinks, kTimes };
// Reads the leading fields of a visitor record up to `part`; the fields
// after it keep their values. False when the bytes end first.
bool ReadVisitorHead(std::string_view bytes, bool hasHost, VisitorPart part, TVisitor& v);

// Version of a statistics block by its header: 3, 2, or 0 (no header).
int StatisticsVersion(std::string_view block);
// Appends "Version: 3.0        " and days 1..31.
void AppendStatistics(std::string& out, const TMonthDays& days);
// Appends one day record of the statistics block (the block is the header
// and days 1..31 in order).
void AppendDayRecord(std::string& out, const TDays& day);
// Reads a statistics block of any version into days (reset first). With
// keepLists false the five lists are passed over, not stored. Returns false
// when the block ends early; the days read until then are kept.
bool ReadStatistics(std::string_view block, TMonthDays& days, bool keepLists);

}  // namespace vondrel::logs
