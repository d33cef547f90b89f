// One access-log file being read line by line (TLogFile) and the line parsed
// last (TLoad). The parser that fills `current` is ReadLogLine (line_parser.h).
// A TLogFile belongs to one thread at a time; it owns its file handle.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "store/file_io.h"

namespace vondrel::logs {

// One parsed request. Every field is set from its own line only: fields of
// parts that a short line lacks are empty or 0.
struct TLoad {
  double time = 0;                         // server local time; 0 when unreadable
  std::array<uint8_t, 4> clientIp{};       // dotted-text order; 0.0.0.0 when the client is no address
  std::string clientHost;                  // the client token when clientIp is 0.0.0.0
  std::string request;                     // request line without its quotes
  std::string referer;                     // empty for "-"
  std::string userAgent;                   // still ends with its closing quote; empty for "-"
  int32_t status = 0;
  int64_t size = 0;                        // bytes; 0 for "-" and for a size that cannot be read
  bool consumed = false;                   // set by the log database when taken into a visitor
};

// Exchanges two records text buffer for text buffer (the merge passes
// records on this way without copying their texts).
inline void swap(TLoad& a, TLoad& b) noexcept {
  std::swap(a.time, b.time);
  std::swap(a.clientIp, b.clientIp);
  a.clientHost.swap(b.clientHost);
  a.request.swap(b.request);
  a.referer.swap(b.referer);
  a.userAgent.swap(b.userAgent);
  std::swap(a.status, b.status);
  std::swap(a.size, b.size);
  std::swap(a.consumed, b.consumed);
}

// Bytes read per chunk.
inline constexpr uint32_t kLogChunkSize = 1 << 20;

struct TLogFile {
  TLogFile() = default;
  TLogFile(TLogFile&&) noexcept = default;
  TLogFile& operator=(TLogFile&&) noexcept = default;

  // Opens the file read-only, takes its size and rewinds the reader. Returns
  // false (and leaves the reader closed) when the file cannot be opened.
  bool Open(const std::string& path);
  // Reads from bytes, which must outlive the reading (tests, fuzzing).
  void OpenMemory(std::string_view bytes);
  void Close();
  // Gives the descriptor back but keeps the reader: every later chunk and
  // ReadAt opens the file by its path again, reads at the saved offset and
  // closes it (more log files than the process may keep open). A file that
  // cannot be opened again ends the reading with readFailed.
  void LetGo();
  bool IsOpen() const { return fd_.valid() || memoryOpen_ || byPath_; }

  // Copies up to n bytes at offset into out without moving the reading
  // position (first and last time stamps, the catalogue's head). Returns false
  // on a read error; out then holds what was read.
  bool ReadAt(int64_t offset, size_t n, std::string& out) const;

  // Makes at least `want` (1 or 2) unread bytes available in buffer when the
  // file has them, keeping the unread ones. Returns the number available
  // (less than want only at the end of the file or after a read error).
  uint32_t Fill(uint32_t want);
  // True when every byte of the file has been consumed (or reading failed,
  // or the reader is closed).
  bool Exhausted() const {
    return bufferPos >= bufferLength && (streamPos >= fileSize || readFailed || !IsOpen());
  }

  bool atEnd = false;        // the last byte has been consumed
  bool done = false;         // log database: the line current at the end has been taken
  bool skipped = false;      // log database: the file needs no processing
  bool contributed = false;  // log database: a line of the file went into the merge
  bool readFailed = false;   // a read error or a file that shrank ended the reading early
  TLoad current;
  std::string fileName;
  std::unique_ptr<char[]> buffer;
  int64_t fileSize = 0;
  uint32_t bufferLength = 0;  // valid bytes in buffer
  uint32_t bufferPos = 0;     // bytes of buffer consumed
  int64_t streamPos = 0;      // bytes of the file read into buffers so far
  double firstMonth = 0, lastMonth = 0;
  uint32_t chunkSize = kLogChunkSize;  // tests lower it to cross chunk borders often
  std::string token;                   // scratch token of the parser, kept for its capacity

 private:
  store::Fd fd_;
  bool byPath_ = false;  // let go: reads reopen fileName
  bool memoryOpen_ = false;
  std::string_view memory_;
  uint32_t capacity_ = 0;
};

}  // namespace vondrel::logs
