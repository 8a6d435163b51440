#pragma once

#include "run/run.h"

namespace tolvern {

// The field sequence of the menu, from the first field or from the file field;
// it returns once the port field is confirmed. Leaving the copies field
// forward builds the set-up sequence.
void edit_from_first_field(Run& run);
void edit_from_file_field(Run& run);

}  // namespace tolvern
