#include "views/column_fit.h"

#include <algorithm>
#include <cmath>

namespace vondrel::views {
namespace {

// Rounds half to even, as the fitting always has.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

void RaiseToFloor(TViewMode& m) {
  for (int i = 0; i < m.columnCount; ++i)
    if (m.columns[i].width < kMinColumnWidth) m.columns[i].width = kMinColumnWidth;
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
    if (width > kMinColumnWidth - 1) {
      deficit -= share;
      m.columns[i].width = width;
    } else {
      // Held at the floor: its share stays owed and its own overshoot is added.
      deficit += kMinColumnWidth - proportional;
      m.columns[i].width = kMinColumnWidth;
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
    const int give = std::min(excess, w - kMinColumnWidth);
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
  m.columns[column - 1].width = totalWidth - others;
  if (m.columns[column - 1].width < kMinColumnWidth) m.columns[column - 1].width = kMinColumnWidth;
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
