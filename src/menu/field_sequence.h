#pragma once

#include <functional>

#include "run/run.h"

namespace tolvern {

// The field sequence of the menu, from the first field, the file field or
// the port field;
// it returns once the port field is confirmed. Leaving the copies field
// forward builds the set-up sequence.
// F2 in any field calls `preview` (when given) with the settings as the
// menu holds them, then goes on editing the same field.
using PreviewAction = std::function<void(Run&)>;
void edit_from_first_field(Run& run, const PreviewAction& preview = {});
void edit_from_file_field(Run& run, const PreviewAction& preview = {});
void edit_from_port_field(Run& run, const PreviewAction& preview = {});

}  // namespace tolvern
