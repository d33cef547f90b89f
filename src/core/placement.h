// Window placements (`windowPlacements`): recording a form's place when it
// closes and computing where it goes when it is shown. Pure functions on the
// table; interface thread (the table belongs to the Workspace).
#pragma once
#include <string>
#include <vector>

#include "core/geometry.h"
#include "store/records.h"

namespace vondrel::core {

// What the shell knows about a form.
struct FormState {
  std::string name;      // the form's component name
  bool maximized = false;
  Rect rect;             // normal (not maximised) geometry
  bool resizable = true; // false for a fixed-size dialog border
};

// Index of the form's entry, or -1.
int GetFSize(const std::vector<store::TFSizes>& placements, const std::string& formName);

// Records the form: finds its entry by name or appends one; a maximised form
// keeps its last normal rectangle.
void AddFSize(std::vector<store::TFSizes>& placements, const FormState& form);

// The state to apply when the form is shown on a screen of the given size:
// the recorded entry clamped to the screen (left/top within 0 ..
// screen - 200; width/height only for resizable forms), or, without an entry
// and not maximised, the form limited to screen - 50 and centred.
FormState SetFSize(const std::vector<store::TFSizes>& placements, const FormState& form, Size screen);

}  // namespace vondrel::core
