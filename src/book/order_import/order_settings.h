// What the order import takes from outside its tables: the sender
// addresses of the registration services (settings) and the country a
// notification names. Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "book/order_import/order_sources.h"
#include "logs/classify/country.h"

namespace vondrel::book {

// The settings that name the senders of source `name` ("RegNow",
// "RegSoft"): name + "Sender1" and name + "Sender2".
std::string SenderSettingName(const std::string& sourceName, int which);

// Sets the sender addresses of sources 3 and 4 from `value` (a setting by
// name; "" when unset). Sources 1 and 2 have no name and stay as they are.
void SetOrderSenders(OrderSourceDefs& sources, const std::function<std::string(const std::string&)>& value);

// The country whose code, second code, name or full name equals `text`
// exactly; 255 for none or an empty text.
uint8_t CountryOfText(const logs::CountryTable& table, std::string_view text);

}  // namespace vondrel::book
