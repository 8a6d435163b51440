#pragma once

#include <cups/ipp.h>

#include <string_view>

#include "platform/system_failure.h"

namespace tolvern {

// Where a print-queue job was when libcups failed.
enum class CupsStage {
  Opening,   // reaching the server or printer, finding the destination, creating the job
  Printing,  // the document under way, or being finished
};

// The error number for a failure of libcups. Whatever keeps a job from
// being started means the printer is not there for it (68: no such queue,
// no server, a busy or stopped printer, a refused format or user); once the
// document is under way, a failure is a device I/O error (57).
int cups_error_number(CupsStage stage);

// Whether an IPP status is one of the successful-ok codes.
bool ipp_succeeded(ipp_status_t status);

// The failure to throw: the detail reads "NAME: cannot WHAT: MESSAGE
// (keyword)", as in "cups:Office: cannot create job: The printer or class
// does not exist. (client-error-not-found)".
SystemFailure cups_failure(CupsStage stage, std::string_view what, std::string_view name,
                           ipp_status_t status, std::string_view message);

}  // namespace tolvern
