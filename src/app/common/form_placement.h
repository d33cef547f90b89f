// Window placements for any form: what the placement table records of a
// widget and how a computed placement is put back. Every dialog calls
// ApplyFSize when shown and RecordFSize when it closes. Interface thread.
#pragma once
#include <QWidget>
#include <string>
#include <vector>

#include "core/placement.h"

namespace vondrel::app {

// The form's state under its component name; `resizable` false for fixed-size dialogs.
core::FormState FormStateOf(const QWidget& form, const std::string& name, bool resizable = true);
// SetFSize for the form on its screen; returns whether it should show maximised.
bool ApplyFSize(QWidget& form, const std::vector<store::TFSizes>& placements, const std::string& name,
                bool maximized, bool resizable = true);
// AddFSize for the form.
void RecordFSize(const QWidget& form, std::vector<store::TFSizes>& placements, const std::string& name,
                 bool resizable = true);

}  // namespace vondrel::app
