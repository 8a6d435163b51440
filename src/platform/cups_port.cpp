#include "platform/cups_port.h"

#include <cups/cups.h>
#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "base/ascii.h"
#include "base/cp437.h"
#include "base/termination.h"
#include "platform/cups_api.h"
#include "platform/cups_errors.h"
#include "platform/error_numbers.h"
#include "platform/gathering_port.h"
#include "platform/system_error.h"

namespace tolvern {
namespace {

constexpr const char* kPclFormat = "application/vnd.hp-PCL";
constexpr std::string_view kBusyNotice = "PRINTER BUSY -- WAITING";
constexpr std::chrono::milliseconds kPauseSlice{50};
constexpr const char* kFormatOption = "document-format";
constexpr int kConnectMilliseconds = 10'000;
// A cancel must not hold up the end of a run that has already failed.
constexpr int kCancelConnectMilliseconds = 5'000;
constexpr std::chrono::milliseconds kCancelTimeout{5'000};
// How long libcups waits for the server before it asks whether to go on.
constexpr double kWaitSliceSeconds = 0.05;
// Progress is noticed between two writes handed to libcups.
constexpr std::size_t kWriteChunk = 16 * 1024;
// IPP names are at most 255 octets.
constexpr std::size_t kMaxNameLength = 255;

struct HttpCloser {
  void operator()(http_t* http) const { cups().httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpCloser>;

struct DestFreer {
  void operator()(cups_dest_t* dest) const { cups().cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFreer>;

struct DestInfoFreer {
  void operator()(cups_dinfo_t* info) const { cups().cupsFreeDestInfo(info); }
};
using DestInfo = std::unique_ptr<cups_dinfo_t, DestInfoFreer>;

// libcups writes to its socket without MSG_NOSIGNAL. While it works, SIGPIPE
// is held back for this thread and one that came meanwhile is taken away,
// so a server that goes away fails the call instead of ending the program.
class SigpipeHold {
 public:
  SigpipeHold() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~SigpipeHold() {
    if (!was_pending_) {
      const timespec no_wait{};
      ::sigtimedwait(&pipe_, nullptr, &no_wait);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeHold(const SigpipeHold&) = delete;
  SigpipeHold& operator=(const SigpipeHold&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t previous_{};
  bool was_pending_ = false;
};

// libcups waits for the server in short slices and asks after each slice
// without progress whether to go on: that is where the port's waits are
// kept (the screen drawn before the first wait, a device timeout once the
// progress timeout has passed, a signal seen at once, the run's request to
// stop waiting). Nothing may be thrown
// through libcups, so what stopped it is kept for the caller to throw.
// How long to wait before a busy printer is asked again: 1, 1, 2, 3, 5, 8 ...
// seconds, at most 30, as CUPS's own ipp backend backs off.
class BusyBackoff {
 public:
  std::chrono::seconds next() {
    const std::chrono::seconds delay = current_;
    const std::chrono::seconds following = std::min(current_ + previous_, kLongest);
    previous_ = current_;
    current_ = following;
    return delay;
  }

 private:
  static constexpr std::chrono::seconds kLongest{30};
  std::chrono::seconds previous_{0};
  std::chrono::seconds current_{1};
};

// A printer that is printing another job, or not ready to take one now.
bool printer_is_busy(ipp_status_t status) {
  return status == IPP_STATUS_ERROR_BUSY || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

class ServerWaits {
 public:
  // A wait that ignores signals is one made because of one: the cancel of a
  // job whose run a signal ends.
  enum class Signals { End, Ignore };

  explicit ServerWaits(WaitSettings settings, Signals signals = Signals::End)
      : settings_(std::move(settings)), signals_(signals) {}
  ServerWaits(const ServerWaits&) = delete;
  ServerWaits& operator=(const ServerWaits&) = delete;

  void attach(http_t* http) {
    cups().httpSetTimeout(http, kWaitSliceSeconds, &ServerWaits::on_slice, this);
  }

  void progress() { stalled_ = false; }

  // Tells the run why the job waits; an empty text says the wait is over.
  void notice(std::string_view words) const {
    if (settings_.notice) settings_.notice(words);
  }

  // Waits `duration` with nothing to do, as a signal or the user's wish to
  // stop (WaitCancelled) allows.
  void pause(std::chrono::milliseconds duration) const {
    const auto until = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < until) {
      throw_if_terminated();
      throw_if_cancelled(settings_);
      std::this_thread::sleep_for(kPauseSlice);
    }
    throw_if_terminated();
  }

  // After a libcups call failed: throws what made it stop, if it was stopped here.
  void throw_if_stopped(std::string_view what, std::string_view name) {
    const Stop stop = std::exchange(stop_, Stop::None);
    if (stop == Stop::Signal) throw_if_terminated();
    if (stop == Stop::Failed) std::rethrow_exception(std::exchange(failure_, nullptr));
    if (stop == Stop::Timeout) {
      std::string detail(what);
      detail.append(" ").append(name).append(": no answer for ");
      detail += std::to_string(settings_.progress_timeout.count()) + " ms";
      throw SystemFailure{error_number::kDeviceTimeout, 0, std::move(detail)};
    }
  }

 private:
  enum class Stop { None, Signal, Timeout, Failed };

  static int on_slice(http_t* /*http*/, void* self) {
    return static_cast<ServerWaits*>(self)->go_on() ? 1 : 0;
  }

  bool go_on() noexcept {
    if (signals_ == Signals::End && pending_termination() != 0) return stopped(Stop::Signal);
    try {
      throw_if_cancelled(settings_);
      const Clock::time_point now = settings_.now();
      if (!stalled_) {
        stalled_ = true;
        since_ = now;
        if (settings_.before_block) settings_.before_block();
      }
      if (now - since_ >= settings_.progress_timeout) return stopped(Stop::Timeout);
    } catch (...) {
      failure_ = std::current_exception();
      return stopped(Stop::Failed);
    }
    return true;
  }

  bool stopped(Stop why) {
    stop_ = why;
    return false;
  }

  WaitSettings settings_;
  Signals signals_;
  bool stalled_ = false;
  Clock::time_point since_{};
  Stop stop_ = Stop::None;
  std::exception_ptr failure_;
};

// IPP names are UTF-8; the job's names are code page 437.
std::string job_title(std::string_view job_name) {
  if (job_name.empty()) return "tolvern";
  if (job_name == "-") return "(stdin)";
  // The queue lists the file by its name, not by the path it was given with.
  if (const auto slash = job_name.find_last_of('/');
      slash != std::string_view::npos && slash + 1 < job_name.size()) {
    job_name.remove_prefix(slash + 1);
  }
  std::string title;
  for (const char c : job_name) {
    std::string character;
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 128) {
      character = c;
    } else {
      append_utf8(character, cp437_to_unicode(byte));
    }
    if (title.size() + character.size() > kMaxNameLength) break;
    title += character;
  }
  return title;
}

const char* or_null(const std::string& text) {
  return text.empty() ? nullptr : text.c_str();
}

std::string server_text() {
  std::string server = cups().cupsServer();
  if (server.starts_with("/")) return server;
  return server + ":" + std::to_string(cups().ippPort());
}

// What a job goes to: a queue of the CUPS server, or an IPP printer itself.
struct Target {
  bool device = false;
  std::string name;      // for failure details: "cups:Office", the URI
  std::string queue;     // a queue: its name, empty for the default
  std::string instance;  // a queue: its instance, may be empty
  std::string uri;       // a printer: its URI
};

Target queue_target(std::string_view queue) {
  Target target;
  target.name = queue.empty() ? "cups: (the default destination)" : "cups:" + std::string(queue);
  const auto slash = queue.find('/');
  target.queue = std::string(queue.substr(0, slash));
  if (slash != std::string_view::npos) target.instance = std::string(queue.substr(slash + 1));
  return target;
}

Target printer_target(std::string_view uri) {
  Target target;
  target.device = true;
  target.name = std::string(uri);
  target.uri = std::string(uri);
  // Schemes are case-insensitive; libcups knows them in lower case.
  const auto colon = target.uri.find(':');
  for (std::size_t i = 0; i < colon && i < target.uri.size(); ++i) {
    target.uri[i] = ascii_lower(target.uri[i]);
  }
  return target;
}

// The print job's end of the port: the connection, the job and its document.
class CupsJob final : public PortSink {
 public:
  CupsJob(Target target, const WaitSettings& waits)
      : target_(std::move(target)), waits_(waits), tell_(waits.tell) {
    const SigpipeHold hold;
    if (target_.device) {
      connect_to_printer();
    } else {
      connect_to_server();
    }
    info_.reset(cups().cupsCopyDestInfo(http_.get(), dest_.get()));
    if (!info_) fail(CupsStage::Opening, "get the printer attributes of");
    check_format();
  }

  // A job whose document never started is still cancelled.
  ~CupsJob() override { abandon({}); }

  CupsJob(const CupsJob&) = delete;
  CupsJob& operator=(const CupsJob&) = delete;

  void start_job(std::string_view job_name) {
    const SigpipeHold hold;
    const std::string title = job_title(job_name);
    create_job(title);
    tell_job_id();
    waits_.progress();
    const http_status_t started = cups().cupsStartDestDocument(
        http_.get(), dest_.get(), info_.get(), job_id_, title.c_str(), format(), 0, nullptr, 1);
    if (started != HTTP_STATUS_CONTINUE) fail(CupsStage::Opening, "start document");
    sending_ = true;
  }

  bool takes_bytes() const override { return sending_; }
  const std::string& name() const override { return target_.name; }

  void finish() override {
    const SigpipeHold hold;
    waits_.progress();
    sending_ = false;
    const ipp_status_t status =
        cups().cupsFinishDestDocument(http_.get(), dest_.get(), info_.get());
    if (!ipp_succeeded(status)) fail(CupsStage::Printing, "finish");
    job_id_ = 0;  // the server has the whole job: nothing to cancel
    release();
  }

  // What was gathered is dropped: the job is cancelled, not printed half.
  void abandon(std::string_view /*held*/) noexcept override {
    sending_ = false;
    if (job_id_ > 0) {
      try {
        cancel_job();
      } catch (...) {
        // Best effort: the run is ending anyway.
      }
      job_id_ = 0;
    }
    release();
  }

 private:
  void connect_to_server() {
    http_.reset(cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC,
                                    cups().cupsEncryption(), 1, kConnectMilliseconds, nullptr));
    if (!http_) fail(CupsStage::Opening, "connect to CUPS server " + server_text() + " for");
    waits_.attach(http_.get());
    dest_.reset(
        cups().cupsGetNamedDest(http_.get(), or_null(target_.queue), or_null(target_.instance)));
    if (!dest_)
      fail(CupsStage::Opening, target_.queue.empty() ? "find default destination" : "find");
  }

  void connect_to_printer() {
    dest_.reset(cups().cupsGetDestWithURI(nullptr, target_.uri.c_str()));
    if (!dest_) fail(CupsStage::Opening, "read printer URI");
    http_ = connect_to_device(kConnectMilliseconds);
    if (!http_) fail(CupsStage::Opening, "connect to");
    waits_.attach(http_.get());
  }

  Http connect_to_device(int milliseconds) {
    char resource[1024];
    return Http(cups().cupsConnectDest(dest_.get(), CUPS_DEST_FLAGS_DEVICE, milliseconds, nullptr,
                                       resource, sizeof resource, nullptr, nullptr));
  }

  // A busy printer is asked again until it takes the job; the run is told
  // once, and signals and the user's wish to stop still end the wait.
  void create_job(const std::string& title) {
    BusyBackoff backoff;
    bool waited = false;
    for (;;) {
      waits_.progress();
      const ipp_status_t created = cups().cupsCreateDestJob(http_.get(), dest_.get(), info_.get(),
                                                            &job_id_, title.c_str(), 0, nullptr);
      if (ipp_succeeded(created) && job_id_ > 0) break;
      job_id_ = 0;
      if (!printer_is_busy(created)) fail(CupsStage::Opening, "create job");
      if (!waited) waits_.notice(kBusyNotice);
      waited = true;
      waits_.pause(backoff.next());
    }
    if (waited) waits_.notice({});
  }

  // As lp tells it: "request id is office-3".
  void tell_job_id() const {
    if (!tell_) return;
    if (target_.device) {
      tell_("job id is " + std::to_string(job_id_) + " on " + target_.uri);
    } else {
      tell_("request id is " + std::string(dest_->name) + "-" + std::to_string(job_id_));
    }
  }

  const char* format() const { return target_.device ? kPclFormat : CUPS_FORMAT_RAW; }

  // A printer must take the format before any byte is sent. A queue is held
  // to the same only when it lists its formats at all.
  void check_format() {
    ipp_attribute_t* formats =
        cups().cupsFindDestSupported(http_.get(), dest_.get(), info_.get(), kFormatOption);
    if (!formats && !target_.device) return;
    if (cups().cupsCheckDestSupported(http_.get(), dest_.get(), info_.get(), kFormatOption,
                                      format()))
      return;
    std::string listed;
    for (int i = 0; formats && i < cups().ippGetCount(formats); ++i) {
      if (const char* value = cups().ippGetString(formats, i, nullptr)) {
        if (!listed.empty()) listed += ", ";
        listed += value;
      }
    }
    std::string detail = target_.name + ": the printer does not take " + format();
    detail += listed.empty() ? std::string(" (it lists no formats)") : " (it takes " + listed + ")";
    throw SystemFailure{error_number::kDeviceUnavailable, 0, std::move(detail)};
  }

  // The cancel goes over a connection of its own, within a short time, while
  // the document's connection is still in the middle of its request: a
  // server may take a document whose connection just ends as complete. That
  // connection is then reset rather than closed, for the same reason.
  void cancel_job() {
    const SigpipeHold hold;
    Http fresh = target_.device
                     ? connect_to_device(kCancelConnectMilliseconds)
                     : Http(cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr,
                                                AF_UNSPEC, cups().cupsEncryption(), 1,
                                                kCancelConnectMilliseconds, nullptr));
    if (fresh) {
      WaitSettings cancel_waits;
      cancel_waits.progress_timeout = kCancelTimeout;
      ServerWaits quick(std::move(cancel_waits), ServerWaits::Signals::Ignore);
      quick.attach(fresh.get());
      cups().cupsCancelDestJob(fresh.get(), dest_.get(), job_id_);
    }
    reset_document_connection();
  }

  void reset_document_connection() {
    if (!http_) return;
    if (const int fd = cups().httpGetFd(http_.get()); fd >= 0) {
      const linger abort_at_once{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_at_once, sizeof abort_at_once);
    }
    http_.reset();
  }

  // The document goes to the server in chunks, so that a server that goes
  // on taking bytes is seen making progress. libcups keeps small writes in a
  // buffer of its own: that is handed over too, so that what the port hands
  // on reaches the server.
  void write_all(std::string_view bytes) override {
    const SigpipeHold hold;
    while (!bytes.empty()) {
      const std::size_t size = std::min(bytes.size(), kWriteChunk);
      if (cups().cupsWriteRequestData(http_.get(), bytes.data(), size) != HTTP_STATUS_CONTINUE) {
        write_failed();
      }
      waits_.progress();
      bytes.remove_prefix(size);
    }
    if (cups().httpFlushWrite(http_.get()) < 0) write_failed();
    waits_.progress();
  }

  [[noreturn]] void write_failed() {
    sending_ = false;
    fail(CupsStage::Printing, "write");
  }

  [[noreturn]] void fail(CupsStage stage, std::string_view what) {
    waits_.throw_if_stopped(what, target_.name);
    std::string message = cups().cupsLastErrorString() ? cups().cupsLastErrorString() : "";
    // A broken connection says more than the last IPP status.
    if (http_ && stage == CupsStage::Printing && cups().httpError(http_.get()) != 0) {
      message = std::string(errno_text(cups().httpError(http_.get())));
    }
    throw cups_failure(stage, what, target_.name, cups().cupsLastError(), message);
  }

  void release() {
    info_.reset();
    http_.reset();
    dest_.reset();
  }

  Target target_;
  ServerWaits waits_;
  std::function<void(std::string_view)> tell_;
  Dest dest_;
  Http http_;
  DestInfo info_;
  int job_id_ = 0;
  bool sending_ = false;
};

std::unique_ptr<Port> start_port(Target target, std::string_view job_name,
                                 const WaitSettings& waits) {
  auto job = std::make_unique<CupsJob>(std::move(target), waits);
  job->start_job(job_name);
  return std::make_unique<GatheringPort>(std::move(job));
}

}  // namespace

std::unique_ptr<Port> open_cups_queue(std::string_view queue, std::string_view job_name,
                                      const WaitSettings& waits) {
  return start_port(queue_target(queue), job_name, waits);
}

std::unique_ptr<Port> open_ipp_printer(std::string_view uri, std::string_view job_name,
                                       const WaitSettings& waits) {
  return start_port(printer_target(uri), job_name, waits);
}

}  // namespace tolvern
