// The order numbers of the program: the number server reached over HTTP
// POST (net::HttpPost) and the companies' counters kept by writing the Data
// file at once. Interface thread.
#pragma once
#include <functional>

#include "book/order_number.h"
#include "util/status.h"

namespace vondrel::core {

// The number server client: POST with kNumberServerTimeoutMs by default.
book::NumberFetchFn HttpNumberFetch(long timeoutMs = book::kNumberServerTimeoutMs);

// TakeNumberFn over `companies` whose counters reach the disk through
// `saveData` (the whole Data file, flushed) before a number is given.
book::TakeNumberFn ProgramOrderNumbers(std::vector<store::TCompanys>& companies,
                                       std::function<util::Status()> saveData);

}  // namespace vondrel::core
