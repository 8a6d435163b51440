#pragma once

#include "charsets/set_tables.h"

namespace tolvern::testing {

// The symbol sets' tables, built once for a test program (iconv reads the
// code pages then), as the job and the preview build them.
inline const charsets::SetTables& set_tables() {
  static const charsets::SetTables built = charsets::SetTables::build();
  return built;
}

}  // namespace tolvern::testing
