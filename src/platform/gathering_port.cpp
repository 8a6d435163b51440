/*
 * Puts a buffer in front of a sink: writes collect in gatherer_, and flush, finish and listen
 * empty it before anything more is asked of the sink. Each of these first checks that the sink
 * still takes bytes.
 */
#include "platform/gathering_port.h"

#include <cerrno>

#include "platform/error_numbers.h"
#include "platform/system_error.h"

namespace tolvern {

GatheringPort::GatheringPort(std::unique_ptr<PortSink> sink, GatherSettings settings)
    : sink_(std::move(sink)),
      gatherer_(*sink_, settings.capacity, settings.now ? std::move(settings.now) : coarse_now) {}

GatheringPort::~GatheringPort() {
  cancel();
}

void GatheringPort::write(std::string_view bytes) {
  require_open();
  gatherer_.write(bytes);
}

void GatheringPort::write(std::string_view bytes, std::string_view more) {
  require_open();
  gatherer_.write(bytes, more);
}

void GatheringPort::flush() {
  require_open();
  gatherer_.flush();
}

void GatheringPort::finish() {
  require_open();
  gatherer_.flush();
  sink_->finish();
}

PrinterWords GatheringPort::listen(std::chrono::milliseconds wait) {
  require_open();
  gatherer_.flush();
  return sink_->listen(wait);
}

void GatheringPort::cancel() noexcept {
  // held() is a view of the gatherer's buffer, so the sink gets it before drop() forgets it.
  sink_->abandon(gatherer_.held());
  gatherer_.drop();
}

void GatheringPort::require_open() const {
  if (!sink_->takes_bytes()) {
    throw system_failure(error_number::kSystemErrorBase + EBADF, EBADF, "write", sink_->name());
  }
}

}  // namespace tolvern
