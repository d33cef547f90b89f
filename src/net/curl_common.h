// What the libcurl clients of this module share: the global set-up, the
// sinks of received bytes, cancel and progress, the error classes and the
// time-outs. Internal to src/net.
#pragma once
#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/transfer.h"

namespace vondrel::net::detail {

constexpr long kConnectSeconds = 30;
constexpr long kStallSeconds = 60;  // a transfer slower than 1 byte/s this long is dropped
constexpr size_t kMaxListing = 64u << 20;

// curl_global_init once per process; any thread.
void GlobalInit();

// Where received bytes go: a file descriptor or a bounded text (kMaxListing).
struct Sink {
  int fd = -1;
  std::string* text = nullptr;
  int writeErrno = 0;  // set when writing to fd failed
  int64_t written = 0;  // bytes taken
};
// CURLOPT_WRITEFUNCTION for a Sink.
size_t Write(char* data, size_t size, size_t count, void* user);

struct Watch {
  const std::atomic<bool>* cancel = nullptr;
  const Progress* progress = nullptr;
};
// CURLOPT_XFERINFOFUNCTION for a Watch: stops when cancel is set.
int OnProgress(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t);

// The kind of failure of a libcurl result (response: the protocol's reply code).
NetError Classify(CURLcode code, long response);

// Replaces each occurrence of *secret (when not empty) in text by "***".
void Hide(std::string& text, const std::string* secret);

// Error buffer, time-outs, progress and the write callback.
void SetCommon(CURL* c, char* error);

}  // namespace vondrel::net::detail
