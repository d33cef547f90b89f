// Fitting a mode's columns to the width of its list surface. Pure functions
// over one TViewMode; the engine supplies the target width (ResizeHeadX).
#pragma once

#include "views/view_mode.h"

namespace vondrel::views {

// Fits the columns to `target` pixels. column <= 0: every column scales in
// proportion, none below its floor (25, or its minWidth when larger), the
// shortfall of a column held at its floor carried to the columns after it.
// column k (1-based): the difference is taken from the columns after k, each
// down to its floor, the rest from column k itself.
// Recomputes the left positions.
void FitColumns(TViewMode& mode, int column, int target);

// SetHeadX: column (1-based) := total - the sum of the other columns, then
// the left positions are recomputed.
void SetHeadX(TViewMode& mode, int column, int totalWidth);

// Recomputes every column's left from 0; a column of width 0 gets 25.
void UpdateHeadXStart(TViewMode& mode);

// Start-up: the first column defined with width 0 is stretched so that the
// columns fill `surfaceWidth`; the positions are computed. Every mode.
void StretchFillColumns(ViewModes& modes, int surfaceWidth);

}  // namespace vondrel::views
