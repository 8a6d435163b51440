/*
 * Joins an open descriptor to a GatheringPort by way of a sink that the port owns. Gathered bytes
 * reach the sink's write_all and go on to an FdWriter, which does the system calls and the
 * waiting. A normal end runs through finish, which drains and then closes; a broken-off one goes
 * through abandon, which makes one last attempt and closes without reporting.
 */
#include "platform/fd_port.h"

#include <cerrno>
#include <memory>

#include "platform/system_error.h"

namespace tolvern {
namespace {

FailureMapper failure_by_subject(FailureMapper failure, Subject subject, const std::string& name) {
  if (failure) return failure;
  // The name is captured by value, so the mapper stays valid however long the writer keeps it.
  return [subject, name](int sys_errno) {
    return system_failure(error_number_for(sys_errno, subject), sys_errno, "write", name);
  };
}

// The descriptor's end of the port: the writer, the drain and the close.
class FdSink final : public PortSink {
 public:
  FdSink(UniqueFd fd, const FdPortConfig& config)
      : fd_(std::move(fd)),
        config_(config),
        writer_(fd_.get(), failure_by_subject(config_.failure, config_.subject, config_.name),
                config_.waits, config_.name, config_.call, config_.hears_printer) {}

  void write_all(std::string_view bytes) override { writer_.write_all(bytes); }

  bool takes_bytes() const override { return static_cast<bool>(fd_); }
  bool hears_printer() const override { return config_.hears_printer && fd_; }
  PrinterWords listen(std::chrono::milliseconds wait) override {
    if (!hears_printer()) return {{}, true};
    return writer_.listen(wait);
  }
  const std::string& name() const override { return config_.name; }

  void finish() override {
    // The drain needs the descriptor still open, so it comes before the close; if it throws, the
    // close below is not reached.
    if (config_.drain) config_.drain(fd_.get(), writer_.waits());
    // A file on a network file system may report a failed write only here.
    const int error = fd_.close_reporting();
    if (error != 0 && error != EINTR) {
      const int number = error_number_for(error, config_.subject);
      throw system_failure(number, error, "close", config_.name);
    }
  }

  void abandon(std::string_view held) noexcept override {
    if (!fd_) return;
    writer_.write_without_waiting(held);
    fd_.reset();
  }

 private:
  UniqueFd fd_;
  FdPortConfig config_;
  // Declared last because members are built in declaration order and the writer's arguments read
  // fd_ and config_.
  FdWriter writer_;
};

GatherSettings gather_settings(const FdPortConfig& config) {
  GatherSettings settings;
  settings.capacity = config.gather_capacity;
  // Copied only when set: an empty function would replace the gatherer's own clock and throw when
  // called.
  if (config.now) settings.now = config.now;
  return settings;
}

}  // namespace

FdPort::FdPort(UniqueFd fd, const FdPortConfig& config)
    : GatheringPort(std::make_unique<FdSink>(std::move(fd), config), gather_settings(config)) {}

}  // namespace tolvern
