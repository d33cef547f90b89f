/*
 * Gives book::OrderNumbers its two program parts: a fetch that posts to the number server through
 * net::HttpPost, and a save that writes the whole Data file. Each turns a failure into a reason
 * string.
 */
#include "core/order_numbers.h"

#include <utility>

#include "net/transfer.h"

namespace vondrel::core {
namespace {

// More than an answer may hold, so that an over-long answer is told as such.
constexpr size_t kReadAtMost = 4096;

}  // namespace

book::NumberFetchFn HttpNumberFetch(long timeoutMs) {
  return [timeoutMs](const std::string& url, const std::string& form, std::string& answer, std::string& reason) {
    const net::NetStatus s = net::HttpPost(url, form, answer, timeoutMs, kReadAtMost);
    // reason is written only on failure; on success it is left as the caller passed it.
    if (!s.ok()) reason = "the number server: " + s.text;
    return s.ok();
  };
}

book::TakeNumberFn ProgramOrderNumbers(std::vector<store::TCompanys>& companies,
                                       std::function<util::Status()> saveData) {
  return book::OrderNumbers(companies, HttpNumberFetch(), [saveData = std::move(saveData)](std::string& reason) {
    const util::Status saved = saveData();
    if (!saved) reason = util::WithReasonInLine("the Data file", saved);
    return saved.ok();
  });
}

}  // namespace vondrel::core
