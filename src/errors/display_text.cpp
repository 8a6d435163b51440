/*
 * Both functions forward to display_bytes, so a change there alters names and system messages
 * alike.
 */
#include "errors/display_text.h"

#include "base/system_names.h"

namespace tolvern {

std::string display_text(std::string_view bytes) {
  return display_bytes(bytes);
}

std::string display_system_text(std::string_view text) {
  return display_bytes(text);
}

}  // namespace tolvern
