// The painting rules of a page: backgrounds, cells, bar columns, strips, the
// "Loading..." box and heading rows, drawn on a Canvas. Interface thread.
#pragma once

#include "views/canvas.h"

namespace vondrel::views {

class ViewEngine;

// Paints the current page of `engine` over the whole surface.
void PaintPage(const ViewEngine& engine, Canvas& canvas);

}  // namespace vondrel::views
