// Order numbers: the next number of a company's order-number generator,
// from its counter or from its number server. Interface thread.
//
// A number is never given twice. From the counter: the counter is raised
// and written to disk (saveCounters writes the file that keeps the
// companies and flushes it to the disk) before the number leaves this
// function; when that write fails the counter goes back and no number is
// given. A program killed after the write and before the order is saved
// loses that number (a gap) but never hands it out again. From the server:
// the server owns the sequence; its answer also becomes the counter, which
// is written the same way (a failed write is then only reported).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "book/order_book.h"
#include "store/records.h"

namespace vondrel::book {

// How long the number server may take for its whole answer, connecting
// included: 10 s. The user waits for it before the order exists.
constexpr long kNumberServerTimeoutMs = 10000;
// The longest answer the server may give (after the surrounding spaces and
// line ends are cut).
constexpr size_t kMaxNumberAnswer = 20;

// POSTs the form fields `form` to `url`; true with the reply body in
// `answer`, false with `reason` (refused, timed out, not 2xx ...).
using NumberFetchFn =
    std::function<bool(const std::string& url, const std::string& form, std::string& answer, std::string& reason)>;
// Writes the companies' counters to disk and flushes them; false with `reason`.
using SaveCountersFn = std::function<bool(std::string& reason)>;

// The next number of `generator`, company `company` (its index, for the
// server link's "%company%" and the form field "company"). On failure
// nothing changed (the counter is as before) and `reason` says why.
NumberResult TakeNumber(store::TNumber& generator, int32_t company, const NumberFetchFn& fetch,
                        const SaveCountersFn& saveCounters);

// The number server's answer checked: surrounding spaces and line ends cut;
// "" when it is empty, longer than kMaxNumberAnswer or holds a control
// character (then `reason` says which).
std::string CheckedAnswer(const std::string& answer, std::string& reason);

// A TakeNumberFn over the companies' order-number generators.
TakeNumberFn OrderNumbers(std::vector<store::TCompanys>& companies, NumberFetchFn fetch, SaveCountersFn saveCounters);

}  // namespace vondrel::book
