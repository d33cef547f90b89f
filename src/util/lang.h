// Program-wide values that start-up sets and every module reads.
#pragma once
#include <cstdint>
#include <string>

namespace vondrel::util {

// 0 Russian, 1 English. Start-up sets English.
extern uint8_t interfaceLanguage;
// Separator between integer and fraction in the number formats.
extern char decimalSeparator;
// Local time's offset from UTC in minutes, positive east of Greenwich.
extern int localUtcOffset;
// Divisor of the fixed-unit size format: 1, 1024 or 1048576.
extern int64_t sizeUnit;
// 1 for the log edition (mail and client/order features hidden and not
// loaded), 0 for the full edition; 0 until start-up sets it from the INI
// value "Edition" (core/edition.h).
extern uint8_t logEdition;

// The English text when interfaceLanguage is 1, the Russian one otherwise.
inline const std::string& chooseText(const std::string& russian, const std::string& english) {
  return interfaceLanguage == 1 ? english : russian;
}

}  // namespace vondrel::util
