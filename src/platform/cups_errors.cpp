#include "platform/cups_errors.h"

#include <string>

#include "platform/cups_api.h"
#include "platform/error_numbers.h"

namespace tolvern {

int cups_error_number(CupsStage stage) {
  return stage == CupsStage::Opening ? error_number::kDeviceUnavailable
                                     : error_number::kDeviceIoError;
}

bool ipp_succeeded(ipp_status_t status) {
  // 0x0000 to 0x00ff are the successful-ok codes; informational and
  // redirection codes come next and are no success for a job.
  return status >= IPP_STATUS_OK && status <= static_cast<ipp_status_t>(0x00ff);
}

SystemFailure cups_failure(CupsStage stage, std::string_view what, std::string_view name,
                           ipp_status_t status, std::string_view message) {
  std::string detail(name);
  detail.append(": cannot ").append(what).append(": ");
  detail += message.empty() ? std::string_view("failed") : message;
  detail.append(" (").append(cups().ippErrorString(status)).append(")");
  return SystemFailure{cups_error_number(stage), 0, std::move(detail)};
}

}  // namespace tolvern
