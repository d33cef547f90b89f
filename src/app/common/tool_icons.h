// The tool-bar pictures, drawn in code (no image files). Interface thread
// (needs a QGuiApplication).
#pragma once
#include <QIcon>
#include <string>

namespace vondrel::app {

// The picture of a tool button by component name ("ToolButton1" ...); a
// blank icon for names without one.
QIcon ToolIcon(const std::string& buttonName);

}  // namespace vondrel::app
