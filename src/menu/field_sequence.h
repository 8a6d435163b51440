#pragma once

#include "run/run.h"

namespace tolvern {

// The field sequence of the menu, from the first field, the file field or
// the port field;
// it returns once the port field is confirmed. Leaving the copies field
// forward builds the set-up sequence.
void edit_from_first_field(Run& run);
void edit_from_file_field(Run& run);
void edit_from_port_field(Run& run);

}  // namespace tolvern
