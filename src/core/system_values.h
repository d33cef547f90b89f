// Program-wide values taken from the system at start-up. Any thread.
#pragma once
#include <string>

namespace vondrel::core {

// The separator of a formatted 0.1: its second character, or its first when
// it has only two ("0,1" -> ',', ".1" -> '.'); '.' when that character is
// not a single ASCII byte or the text is shorter.
char DecimalSeparatorOf(const std::string& formattedTenth);

// The decimal separator of the user's number formatting (LC_NUMERIC from the
// environment: LC_ALL, LC_NUMERIC, LANG), found by formatting 0.1 under that
// locale on this thread only; the process-wide C locale is left unchanged, so
// file formats keep '.'.
char SystemDecimalSeparator();

}  // namespace vondrel::core
