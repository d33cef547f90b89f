// The delivery-service table (TDeliveryD): built in, never edited; an
// order's deliveryService is an index into it. Pure; any thread.
#pragma once
#include <cstdint>
#include <string>

#include "delivery/delivery.h"

namespace vondrel::delivery {

enum Service : uint8_t { kNoService = 0, kSpsr = 1, kEms = 2, kPony = 3, kRegionCourier = 4, kRussianPost = 5 };

struct TDeliveryD {
  std::string name;          // cp1251; shown in the order window and written into mails
  std::string webSite;       // from the settings
  std::string templateFile;  // the consignment blank of the service
};

// The table for index 0..5; the web sites come from `settings`
// (Russian Post shares the EMS site when it has none of its own).
TDeliveryD DeliveryService(const DeliverySettings& settings, int service);
// The service's name (cp1251), "" outside 1..5.
std::string ServiceName(int service);
// The tag of the service's INI keys ("SPSR" ...), "" for 0 and out of range.
const char* ServiceTag(int service);

}  // namespace vondrel::delivery
