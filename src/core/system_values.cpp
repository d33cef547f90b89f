/*
 * Finds the user's decimal separator by formatting 0.1 under the environment's numeric locale on
 * the calling thread, then picks the separator character out of the result.
 */
#include "core/system_values.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace vondrel::core {

char DecimalSeparatorOf(const std::string& s) {
  if (s.size() < 2) return '.';
  // Worked examples: "0.1" has three characters, so s[1] gives '.'; "0,1" gives ','; ".1" has two,
  // so s[0] gives '.'.
  unsigned char c = static_cast<unsigned char>(s.size() == 2 ? s[0] : s[1]);
  // A space, a control character or a byte of a multibyte character falls back to '.'.
  return c < 0x80 && c > ' ' ? static_cast<char>(c) : '.';
}

char SystemDecimalSeparator() {
  // The name "" takes LC_NUMERIC from the environment. uselocale swaps the locale only for this
  // thread, and the old one is put back before the new one is freed.
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return '.';
  locale_t old = uselocale(loc);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", 0.1);
  uselocale(old);
  freelocale(loc);
  return DecimalSeparatorOf(buf);
}

}  // namespace vondrel::core
