#pragma once

#include "run/run.h"

namespace tolvern {

// Opens the "Printer Initialization Menu" window over the title screen,
// writes its lines with the settings in force and, when no port was named,
// takes the default port.
void show_menu(Run& run);

}  // namespace tolvern
