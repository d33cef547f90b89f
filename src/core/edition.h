// The edition switch: the value "Edition" of the program's INI section
// (core/registry). "full" selects the full edition (mail, clients, orders,
// goods); anything else, or no value, the log edition. Start-up reads it
// once and puts it into util::logEdition. Interface thread.
#pragma once
#include <cstdint>

namespace vondrel::core {

// 0 for the full edition, 1 for the log edition (also when the INI file or
// the value is missing or unreadable).
uint8_t ReadEdition();

}  // namespace vondrel::core
