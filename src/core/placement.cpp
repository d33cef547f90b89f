/*
 * Keeps the window-placement table keyed by form name. AddFSize writes a closing form's state into
 * the entry that GetFSize finds by a linear search, appending an entry for a new name; SetFSize
 * reads that entry back when the form is shown. SetFSize works on a copy of the form's state and
 * never changes the table, and neither function removes entries, so a name appears once as long as
 * only AddFSize appends.
 */
#include "core/placement.h"

#include <algorithm>

namespace vondrel::core {

// The first match wins; an empty table or an unknown name gives -1.
int GetFSize(const std::vector<store::TFSizes>& placements, const std::string& formName) {
  for (size_t i = 0; i < placements.size(); ++i)
    if (placements[i].formName == formName) return static_cast<int>(i);
  return -1;
}

void AddFSize(std::vector<store::TFSizes>& placements, const FormState& form) {
  int i = GetFSize(placements, form.name);
  if (i < 0) {
    placements.push_back({});
    placements.back().formName = form.name;
    i = static_cast<int>(placements.size()) - 1;
  }
  store::TFSizes& p = placements[static_cast<size_t>(i)];
  p.maximized = form.maximized ? 1 : 0;
  // The maximised flag is stored but the rectangle is not, so restoring later gives back the last
  // normal geometry.
  if (form.maximized) return;
  p.left = form.rect.left;
  p.top = form.rect.top;
  p.width = form.rect.width;
  p.height = form.rect.height;
}

FormState SetFSize(const std::vector<store::TFSizes>& placements, const FormState& form, Size screen) {
  FormState out = form;
  int i = GetFSize(placements, form.name);
  if (i >= 0) {
    const store::TFSizes& p = placements[static_cast<size_t>(i)];
    if (p.maximized == 0) {
      // max before min: on a screen under 200 pixels the form still lands at 0.
      out.rect.left = std::max(0, std::min(p.left, screen.width - 200));
      out.rect.top = std::max(0, std::min(p.top, screen.height - 200));
      // A fixed-border form keeps the size it was built with; only its position comes from the
      // table.
      if (form.resizable) {
        out.rect.width = p.width;
        out.rect.height = p.height;
      }
    }
    // This also holds for a maximised entry, whose rectangle stays the form's own.
    out.maximized = p.maximized != 0;
    return out;
  }
  if (!form.maximized) {
    // Example: a 2000-wide form on a 1280 screen gets 1230 width and left (1280 - 1230) / 2 = 25;
    // a 300-high form on 1024 gets top (1024 - 300) / 2 = 362.
    out.rect.width = std::min(form.rect.width, screen.width - 50);
    out.rect.height = std::min(form.rect.height, screen.height - 50);
    out.rect.left = (screen.width - out.rect.width) / 2;
    out.rect.top = (screen.height - out.rect.height) / 2;
  }
  return out;
}

}  // namespace vondrel::core
