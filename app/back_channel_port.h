#pragma once

#include <memory>

#include "platform/port.h"

namespace tolvern {

// The CUPS filter's printer port: the port it is given (standard output, to
// the queue's backend), which hears the printer where the backend passes
// the printer's words back: CUPS's back channel, when the side channel says
// the backend is bidirectional (a socket or USB backend). The scheduler gives
// a filter the back channel as descriptor 3 and the side channel as 4;
// a filter run by hand, with other files there or none, hears nothing.
class BackChannelPortOpener final : public PortOpener {
 public:
  explicit BackChannelPortOpener(PortOpener& ports) : ports_(ports) {}

  std::unique_ptr<Port> open(const PortRequest& request) override;

 private:
  PortOpener& ports_;
};

}  // namespace tolvern
