// The entries of every report selection kind (0 to 8) from the workspace's
// tables: what ChooseSelection (views/choice_list.h) ticks and names.
// Interface thread.
#pragma once
#include <vector>

#include "core/workspace.h"
#include "logs/classify/country.h"
#include "views/choice_list.h"

namespace vondrel::core {

// Kind 0 goods, 1 products, 2 affiliates, 3 offers, 4 countries (from
// `countries`, which the workspace does not own; null: none), 5 order
// sources, 6 money categories, 7 client groups, 8 order folders. Another
// kind gives no entries.
std::vector<views::SelectionSource> SelectionSources(const Workspace& ws, const logs::CountryTable* countries, int kind);

}  // namespace vondrel::core
