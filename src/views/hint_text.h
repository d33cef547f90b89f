// The line breaking of hint texts: long cell texts shown as a hint of at
// most 650 pixels width. Interface-thread only (measures through a Canvas).
#pragma once
#include <string>
#include <vector>

#include "views/canvas.h"

namespace vondrel::views {

constexpr int kHintMaxWidth = 650;

// Splits `text` into hint lines: a character that would make its line wider
// than 649 pixels, or wider than 550 when it is a space, "%", "&", "/", "=",
// "?" or a carriage return, starts a new line; a carriage return always
// does; tabs, carriage returns and line feeds are dropped.
std::vector<std::string> BreakHintLines(const std::string& text, Canvas& canvas);

}  // namespace vondrel::views
