/*
 * Start-up values: English, '.' separator, UTC, megabyte sizes, full edition.
 */
#include "util/lang.h"

namespace vondrel::util {

uint8_t interfaceLanguage = 1;
char decimalSeparator = '.';
int localUtcOffset = 0;
int64_t sizeUnit = 1048576;
uint8_t logEdition = 0;

}  // namespace vondrel::util
