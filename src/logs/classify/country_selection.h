// The entries of the report selection of countries (kind 4): one per
// country of the list, in list order, with its code and its shown name.
// Any thread while nobody loads a new table.
#pragma once
#include <vector>

#include "logs/classify/country.h"
#include "views/choice_list.h"

namespace vondrel::logs {

// Code and name of every country (key -1); a position is a country number.
std::vector<views::SelectionSource> CountrySources(const CountryTable& table);

}  // namespace vondrel::logs
