/*
 * Maps service numbers 1..5 to their names, INI key tags and consignment blanks, and fills
 * DeliverySettings through a key-reading callback. LoadDeliverySettings builds each service's keys
 * from a prefix (DeliveryTrack, DeliverySite, DeliveryTariff) plus that service's tag, then reads
 * DeliveryTimeout. DeliveryService later joins the fixed tables with the web sites loaded into the
 * settings. Index 0 and numbers outside the table give empty values from ServiceName, ServiceTag
 * and DeliveryService.
 */
#include "delivery/services.h"

#include <charconv>

#include "book/order_mail.h"

namespace vondrel::delivery {
namespace {

// Both tables are indexed by the service number, so entry 0 stands for kNoService and stays empty.
const char* const kTags[kServiceCount] = {"", "SPSR", "EMS", "Pony", "Region", "Post"};
const char* const kTemplates[kServiceCount] = {"", "cpcr100.doc", "ems.doc", "pony.doc", "region.doc", "pochta.doc"};

// A number of the settings ("." as the separator, blanks around allowed).
bool ReadNumber(std::string text, double& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
  // std::from_chars ignores the locale, so only "." works as the separator, and the whole trimmed
  // text must be consumed. For example, " 45.5" gives 45.5, while "45,5" or "abc" fails.
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  // Empty text (after trimming) and negative numbers are refused, and the caller then keeps its
  // old value.
  return !text.empty() && r.ec == std::errc() && r.ptr == end && out >= 0;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

std::string ServiceName(int service) {
  return service > 0 && service < kServiceCount ? book::DeliveryServiceName(static_cast<uint8_t>(service)) : std::string();
}

const char* ServiceTag(int service) { return service > 0 && service < kServiceCount ? kTags[service] : ""; }

TDeliveryD DeliveryService(const DeliverySettings& settings, int service) {
  TDeliveryD d;
  if (service <= 0 || service >= kServiceCount) return d;
  d.name = ServiceName(service);
  d.templateFile = kTemplates[service];
  d.webSite = settings.webSite[static_cast<size_t>(service)];
  // Russian Post falls back to the EMS web site only when its own site is empty.
  if (service == kRussianPost && d.webSite.empty()) d.webSite = settings.webSite[kEms];
  return d;
}

void LoadDeliverySettings(DeliverySettings& settings, const std::function<std::string(const std::string&)>& read) {
  // Without a reader the settings stay exactly as they were.
  if (!read) return;
  for (int s = 1; s < kServiceCount; ++s) {
    const std::string tag = kTags[s];
    const auto i = static_cast<size_t>(s);
    // The URL and site are assigned even when the key is missing, so an absent key clears any
    // earlier value.
    settings.trackingUrl[i] = Trimmed(read("DeliveryTrack" + tag));
    settings.webSite[i] = Trimmed(read("DeliverySite" + tag));
    const std::string tariff = read("DeliveryTariff" + tag);
    const size_t comma = tariff.find(',');
    double base = 0, perKg = 0;
    // The tariff needs both halves around the first comma to parse. For example, "300, 45.5" sets
    // 300 and 45.5, while "abc,1" changes neither field.
    if (comma != std::string::npos && ReadNumber(tariff.substr(0, comma), base) &&
        ReadNumber(tariff.substr(comma + 1), perKg)) {
      settings.tariffBase[i] = base;
      settings.tariffPerKg[i] = perKg;
    }
  }
  double seconds = 0;
  // Only 0 < seconds ≤ 600 is taken. For example, "2.5" becomes 2500 ms; anything else keeps the
  // previous timeout.
  if (ReadNumber(read("DeliveryTimeout"), seconds) && seconds > 0 && seconds <= 600)
    settings.timeoutMs = static_cast<long>(seconds * 1000);
}

}  // namespace vondrel::delivery
