// The print-queue ports of a build without libcups.
#include <string>

#include "platform/cups_port.h"
#include "platform/error_numbers.h"
#include "platform/system_failure.h"

namespace tolvern {
namespace {

// Declared noreturn, so the two openers below can end in this call without returning a port.
[[noreturn]] void refuse(const std::string& name) {
  throw SystemFailure{error_number::kDeviceUnavailable, 0,
                      name + ": this tolvern was built without CUPS support (libcups)"};
}

}  // namespace

std::unique_ptr<Port> open_cups_queue(std::string_view queue, const JobName& /*job_name*/,
                                      const WaitSettings& /*waits*/) {
  // Queue "Office" is reported as "cups:Office: this tolvern was built ..."; an empty queue leaves
  // just the prefix.
  refuse("cups:" + std::string(queue));
}

std::unique_ptr<Port> open_ipp_printer(std::string_view uri, const JobName& /*job_name*/,
                                       const WaitSettings& /*waits*/) {
  refuse(std::string(uri));
}

// Answers with no destination instead of throwing, as the libcups build does when the library
// cannot be loaded.
std::optional<std::string> cups_default_destination(const WaitSettings& /*waits*/) {
  return std::nullopt;
}

}  // namespace tolvern
