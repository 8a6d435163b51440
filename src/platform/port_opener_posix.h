#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "platform/fd_writer.h"
#include "platform/port.h"
#include "platform/port_names.h"

namespace tolvern {

// Opens the ports of this machine by name: DOS device names, device paths,
// FIFOs, local sockets and files (see port_names.h for the names).
class SystemPortOpener final : public PortOpener {
 public:
  // progress_timeout: how long a port may take no bytes before the write
  // fails as a device timeout (24).
  explicit SystemPortOpener(
      std::chrono::milliseconds progress_timeout = WaitSettings::kDefaultProgressTimeout);
  // Names resolved in a given context (which devices exist) instead of this
  // machine's.
  SystemPortOpener(std::chrono::milliseconds progress_timeout, PortNameContext names);

  std::unique_ptr<Port> open(const PortRequest& request) override;
  // CUPS's default destination, asked for a few seconds at most: the run
  // waits on it before anything is shown.
  std::optional<std::string> default_destination() override;

 private:
  std::chrono::milliseconds progress_timeout_;
  std::optional<PortNameContext> names_;
};

}  // namespace tolvern
