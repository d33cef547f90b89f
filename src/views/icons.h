// Numbers of the small image list that the engine itself draws. Producers use
// their own numbers; the surface draws an unknown number as a plain marker.
#pragma once

namespace vondrel::views {

constexpr int kIconNone = -1;
constexpr int kIconSortAscending = 90;
constexpr int kIconSortDescending = 91;
// The marks of the log-file lists: a month file closed or open, a file
// chosen or not.
constexpr int kIconLockClosed = 92;
constexpr int kIconLockOpen = 93;
constexpr int kIconChecked = 94;
constexpr int kIconUnchecked = 95;
constexpr int kIconSize = 16;

}  // namespace vondrel::views
