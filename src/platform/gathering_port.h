#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/output_gatherer.h"
#include "platform/port.h"

namespace tolvern {

// What a gathering port hands its bytes to and how that ends: a descriptor,
// a print-queue document.
class PortSink : public ByteSink {
 public:
  // Whether bytes may still be written: not finished, failed or abandoned.
  virtual bool takes_bytes() const = 0;
  // The port's name, for failure details.
  virtual const std::string& name() const = 0;
  // After the last flush: drain and release. Throws SystemFailure.
  virtual void finish() = 0;
  // The run is abandoned: hand over as much of `held` (what was gathered and
  // not yet written) as goes without waiting, or drop it, and release.
  // Called more than once; never throws.
  virtual void abandon(std::string_view held) noexcept = 0;
  // As Port's: whether the printer is heard, and what it said.
  virtual bool hears_printer() const { return false; }
  virtual PrinterWords listen(std::chrono::milliseconds) { return {{}, true}; }
};

struct GatherSettings {
  std::size_t capacity = OutputGatherer::kDefaultCapacity;
  OutputGatherer::Now now = coarse_now;  // how long bytes have been held
};

// A port that gathers its writes and hands them to a sink in order.
class GatheringPort : public Port {
 public:
  explicit GatheringPort(std::unique_ptr<PortSink> sink, GatherSettings settings = {});
  ~GatheringPort() override;

  GatheringPort(const GatheringPort&) = delete;
  GatheringPort& operator=(const GatheringPort&) = delete;

  void write(std::string_view bytes) final;
  void write(std::string_view bytes, std::string_view more) final;
  void flush() final;
  void finish() final;
  void cancel() noexcept final;
  bool hears_printer() const final { return sink_->hears_printer(); }
  PrinterWords listen(std::chrono::milliseconds wait) final;

 private:
  void require_open() const;

  std::unique_ptr<PortSink> sink_;
  OutputGatherer gatherer_;
};

}  // namespace tolvern
