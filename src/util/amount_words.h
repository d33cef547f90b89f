// An amount or a count written in Russian words, for documents. Pure
// function; any thread. The result is cp1251.
#pragma once
#include <string>

namespace vondrel::util {

// The words of the whole part of `value` (places above hundreds of millions
// are ignored; the sign is ignored), each followed by one space, first letter
// upper-case: 3 -> "Три ". With `withKopecks`, "руб. " and the last two digits
// of round(value x 100) (halves to even) and " коп." follow:
// 1234.5 -> "Одна тысяча двести тридцать четыре руб. 50 коп.".
// Zero (and a non-finite value) gives "Ноль руб. 00 коп." with or without kopecks.
std::string AmountToWords(bool withKopecks, float value);

}  // namespace vondrel::util
