// The main window's search history: the texts searched for, lower-cased,
// without duplicates, oldest first. Kept in the Data file. Interface thread.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vondrel::views {

constexpr size_t kSearchHistoryMax = 1000;

// Appends `text` lower-cased unless it is empty or already there; a full
// history first drops its oldest entry. True when the text was appended.
bool AddToSearchHistory(std::vector<std::string>& history, std::string_view text);

}  // namespace vondrel::views
