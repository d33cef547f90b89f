/*
 * Hands out the next order number of one company's generator, from a number server reached through
 * the given fetch function or from the generator's own counter. CheckedAnswer vets the server's
 * reply and TakeNumber does one draw. OrderNumbers binds TakeNumber to a vector of companies, so
 * callers pass only a company index.
 */
#include "book/order_number.h"

#include <utility>

#include "util/convert.h"

namespace vondrel::book {

std::string CheckedAnswer(const std::string& answer, std::string& reason) {
  const size_t first = answer.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    reason = "the number server gave an empty answer";
    return {};
  }
  const std::string text = answer.substr(first, answer.find_last_not_of(" \t\r\n") + 1 - first);
  // The limit applies to the trimmed text, so "  1001\r\n" counts 4 characters; 20 nines pass, 21
  // fail.
  if (text.size() > kMaxNumberAnswer) {
    reason = "the number server's answer is longer than " + std::to_string(kMaxNumberAnswer) + " characters";
    return {};
  }
  // Bytes compare as unsigned, so bytes above 0x7F pass; only those below 0x20 and 0x7F are
  // refused.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      reason = "the number server's answer holds a control character";
      return {};
    }
  return text;
}

NumberResult TakeNumber(store::TNumber& generator, int32_t company, const NumberFetchFn& fetch,
                        const SaveCountersFn& saveCounters) {
  NumberResult r;
  const int32_t before = generator.counter;
  if (generator.fromServer) {
    std::string url = generator.serverUrl;
    const std::string index = std::to_string(company);
    // Each "%company%" (9 characters) is replaced; with company 3, "/next/%company%" becomes
    // "/next/3".
    for (size_t at = url.find("%company%"); at != std::string::npos; at = url.find("%company%", at + index.size()))
      url.replace(at, 9, index);
    std::string answer;
    if (!fetch) {
      r.reason = "no number server client";
      return r;
    }
    if (!fetch(url, "company=" + index, answer, r.reason)) return r;
    const std::string text = CheckedAnswer(answer, r.reason);
    if (text.empty()) return r;
    generator.counter = util::StrToIntE(text);
    r.ok = true;
    r.number = generator.prefix + text + generator.suffix;
    // The server keeps the sequence: a counter that did not reach the disk
    // costs nothing but the figure the settings show.
    if (saveCounters && generator.counter != before && !saveCounters(r.reason)) r.reason = "the counter: " + r.reason;
    return r;
  }
  // Raised first so saveCounters writes the new value: with counter 41, 42 is saved before "42" is
  // returned, and a failed save restores 41.
  generator.counter = before + 1;
  std::string reason;
  if (!saveCounters || !saveCounters(reason)) {
    generator.counter = before;
    r.reason = saveCounters ? "cannot save the order counter: " + reason : "the order counter cannot be saved";
    return r;
  }
  r.ok = true;
  r.number = generator.prefix + std::to_string(generator.counter) + generator.suffix;
  return r;
}

TakeNumberFn OrderNumbers(std::vector<store::TCompanys>& companies, NumberFetchFn fetch, SaveCountersFn saveCounters) {
  return [&companies, fetch = std::move(fetch), saveCounters = std::move(saveCounters)](int32_t company) {
    // The vector is held by reference and checked at each call, so it must outlive the returned
    // function.
    if (company < 0 || static_cast<size_t>(company) >= companies.size())
      return NumberResult{false, "", "no company " + std::to_string(company)};
    return TakeNumber(companies[static_cast<size_t>(company)].orderNumber, company, fetch, saveCounters);
  };
}

}  // namespace vondrel::book
