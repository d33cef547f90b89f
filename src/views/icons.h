// Numbers of the small image list that the engine itself draws. Producers use
// their own numbers; the surface draws an unknown number as a plain marker.
#pragma once

namespace vondrel::views {

constexpr int kIconNone = -1;
constexpr int kIconSortAscending = 90;
constexpr int kIconSortDescending = 91;
constexpr int kIconSize = 16;

}  // namespace vondrel::views
