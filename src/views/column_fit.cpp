#include "views/column_fit.h"

#include <algorithm>
#include <cmath>

namespace vondrel::views {
namespace {

// Rounds half to even, as the fitting always has.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// The narrowest a column may become: 25, or more for a column whose fixed
// texts (addresses, times, dates) must stay whole.
int Floor(const TColumn& c) { return std::max(kMinColumnWidth, c.minWidth); }

void RaiseToFloor(TViewMode& m) {
  for (int i = 0; i < m.columnCount; ++i)
    if (m.columns[i].width < Floor(m.columns[i])) m.columns[i].width = Floor(m.columns[i]);
}

int SumWidths(const TViewMode& m) {
  int sum = 0;
  for (int i = 0; i < m.columnCount; ++i) sum += m.columns[i].width;
  return sum;
}

void FitAll(TViewMode& m, int target, int sum) {
  int deficit = 0;
  for (int i = 0; i < m.columnCount; ++i) {
    const int left = m.columnCount - i;
    const int share = Round(static_cast<double>(deficit) / left);
    const int proportional = Round(static_cast<double>(target) * m.columns[i].width / sum);
    const int width = proportional - share;
    const int floor = Floor(m.columns[i]);
    if (width > floor - 1) {
      deficit -= share;
      m.columns[i].width = width;
    } else {
      // Held at the floor: its share stays owed and its own overshoot is added.
      deficit += floor - proportional;
      m.columns[i].width = floor;
    }
  }
  // A deficit the last columns could not pay (they sit at their floors) is
  // taken from the columns before them, from the end, each down to its floor.
  for (int i = m.columnCount - 1; i >= 0 && deficit > 0; --i) {
    const int give = std::min(deficit, m.columns[i].width - Floor(m.columns[i]));
    if (give > 0) {
      m.columns[i].width -= give;
      deficit -= give;
    }
  }
}

void FitAfter(TViewMode& m, int k, int target, int sum) {
  int excess = sum - target;
  for (int i = k + 1; i < m.columnCount && excess != 0; ++i) {
    int& w = m.columns[i].width;
    if (excess < 0) {  // the surface grew: the next column takes the room
      w -= excess;
      excess = 0;
      break;
    }
    const int give = std::min(excess, w - Floor(m.columns[i]));
    if (give > 0) {
      w -= give;
      excess -= give;
    }
  }
  m.columns[k].width -= excess;
}

}  // namespace

void UpdateHeadXStart(TViewMode& m) {
  int left = 0;
  for (int i = 0; i < m.columnCount; ++i) {
    TColumn& c = m.columns[i];
    if (c.width == 0) c.width = kMinColumnWidth;
    c.left = left;
    left += c.width;
  }
}

void FitColumns(TViewMode& m, int column, int target) {
  m.needsRefit = false;
  if (m.columnCount <= 0) return;
  RaiseToFloor(m);
  const int sum = SumWidths(m);
  if (column <= 0 || column > m.columnCount)
    FitAll(m, target, sum);
  else
    FitAfter(m, column - 1, target, sum);
  RaiseToFloor(m);
  UpdateHeadXStart(m);
}

void SetHeadX(TViewMode& m, int column, int totalWidth) {
  if (column < 1 || column > m.columnCount) return;
  int others = 0;
  for (int i = 0; i < m.columnCount; ++i)
    if (i != column - 1) others += m.columns[i].width;
  TColumn& c = m.columns[column - 1];
  c.width = std::max(totalWidth - others, Floor(c));
  UpdateHeadXStart(m);
}

void StretchFillColumns(ViewModes& modes, int surfaceWidth) {
  for (TViewMode& m : modes) {
    for (int i = 0; i < m.columnCount; ++i) {
      if (m.columns[i].width == 0) {
        SetHeadX(m, i + 1, surfaceWidth);
        break;
      }
    }
    UpdateHeadXStart(m);
  }
}

}  // namespace vondrel::views
