#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/error_numbers.h"
#include "platform/fd_writer.h"
#include "platform/gathering_port.h"
#include "platform/output_gatherer.h"
#include "platform/unique_fd.h"

namespace tolvern {

struct FdPortConfig {
  std::string name;  // the system name, for failure details
  Subject subject = Subject::DevicePort;
  // The failure for a write's or close's errno; empty: error_number_for(subject).
  FailureMapper failure;
  // Run by finish() after the last flush, before the close (a serial queue,
  // a network printer that is to close its side).
  std::function<void(int fd, const WaitSettings& waits)> drain;
  WaitSettings waits;
  WriteCall call = WriteCall::Write;
  // The descriptor is open for reading too and what the printer sends is
  // kept for Port::listen.
  bool hears_printer = false;
  std::size_t gather_capacity = OutputGatherer::kDefaultCapacity;
  OutputGatherer::Now now;  // the gatherer's clock; empty: the steady clock
};

// A port on an open file descriptor: a file, a device, a FIFO, a socket.
// Writes are gathered and handed to the descriptor in order.
class FdPort final : public GatheringPort {
 public:
  FdPort(UniqueFd fd, const FdPortConfig& config);
};

}  // namespace tolvern
