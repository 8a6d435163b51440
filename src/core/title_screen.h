#pragma once

#include "screen/window_kit.h"

namespace tolvern {

// Clears the screen and draws the title with plain screen output: three
// blank lines, the name in a double-lined frame, then blank lines; every
// line 78 characters wide. Row 25 is never written.
void draw_title_screen(WindowKit& windows);

}  // namespace tolvern
