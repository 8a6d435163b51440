/*
 * Puts a failure's detail together from left to right and returns it for the caller to throw; an
 * errno of 0 adds no system text.
 */
#include "platform/system_error.h"

#include <string>

#include "platform/error_numbers.h"

namespace tolvern {

SystemFailure system_failure(int number, int sys_errno, std::string_view what,
                             std::string_view name) {
  std::string detail(name);
  detail += ": cannot ";
  detail += what;
  if (sys_errno != 0) {
    detail += ": ";
    detail += errno_text(sys_errno);
  }
  return SystemFailure{number, sys_errno, std::move(detail)};
}

}  // namespace tolvern
