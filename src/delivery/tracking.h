// The pieces of a tracking check that need no network: the request each
// service's page takes, the answer cut out of its reply, and the hand-over
// time read from that answer. Pure; any thread.
#pragma once
#include <string>
#include <string_view>

#include "delivery/delivery.h"

namespace vondrel::delivery {

struct TrackingRequest {
  std::string url;
  bool post = false;
  std::string form;  // the encoded form fields of a POST
};
// The request for parcel `waybill` of `service`; false (no request) for
// services 0 and 4 and when the service's tracking host is not set.
bool TrackingRequestFor(const DeliverySettings& settings, int service, const std::string& waybill,
                        TrackingRequest& request);
// The link that shows the parcel in a browser: the GET request of services
// 1, 2 and 5, else "" (PonyExpress answers only a form).
std::string TrackingLink(const DeliverySettings& settings, int service, const std::string& waybill);

// The answer text cut from `page` by the service's markers; "" when they
// are not there.
std::string TrackingAnswer(int service, std::string_view page);

// The hand-over time of an answer "dd.mm.yyyy" with an optional time of
// day in characters 12-19 ("hh:mm:ss"); 0 when the answer is shorter than
// 10 characters or its date is unreadable. An unreadable time keeps the date.
double ReadHandOver(std::string_view answer);

// The hand-over time as the message gives it: "dd.mm.yyyy h:n" (hour and
// minutes without leading zeros).
std::string HandOverText(double when);

// `text` as an application/x-www-form-urlencoded value.
std::string FormValue(std::string_view text);

}  // namespace vondrel::delivery
