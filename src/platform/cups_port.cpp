#include "platform/cups_port.h"

#include <cups/cups.h>
#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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

// What libcups said about the last call that failed. It keeps that for
// each thread: it is read on the thread that made the call.
struct CupsError {
  ipp_status_t status = IPP_STATUS_OK;
  std::string message;

  static CupsError of_this_thread() {
    const char* message = cups().cupsLastErrorString();
    return {cups().cupsLastError(), message != nullptr ? message : ""};
  }
};

// Where a call into libcups waits: the connection it waits on, or the
// cancel flag of a connect that has none yet.
struct Waiting {
  http_t* http = nullptr;
  int* cancel = nullptr;
};

// A thread that makes calls into libcups, one at a time, for the thread
// that waits on them. libcups keeps its settings (the server, its port, the
// encryption, the user) for each thread: this one starts with those of the
// thread that made it.
class CallThread {
 public:
  CallThread()
      : server_(cups().cupsServer()),
        port_(cups().ippPort()),
        encryption_(cups().cupsEncryption()),
        user_(cups().cupsUser()),
        thread_([this] { serve(); }) {}
  ~CallThread() {
    {
      const std::lock_guard lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  CallThread(const CallThread&) = delete;
  CallThread& operator=(const CallThread&) = delete;

  // Hands `work` over; it must not throw.
  void begin(std::function<void()> work) {
    {
      const std::lock_guard lock(mutex_);
      work_ = std::move(work);
      done_ = false;
    }
    changed_.notify_all();
  }

  // Whether the work handed over has been done, waiting `time` at most.
  bool done_within(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, time, [this] { return done_; });
  }

 private:
  void serve() {
    cups().cupsSetServer(server_.c_str());
    cups().ippSetPort(port_);
    cups().cupsSetEncryption(encryption_);
    cups().cupsSetUser(user_.c_str());
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return quit_ || work_; });
      if (quit_) return;
      const std::function<void()> work = std::exchange(work_, nullptr);
      lock.unlock();
      work();
      lock.lock();
      done_ = true;
      changed_.notify_all();
    }
  }

  const std::string server_;
  const int port_;
  const http_encryption_t encryption_;
  const std::string user_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> work_;
  bool done_ = true;
  bool quit_ = false;
  std::thread thread_;
};

// The waits of a job on its server or printer. libcups waits in loops of
// its own, some of which ask nobody whether to go on (a connect, the second
// it gives a server to say "100 Continue" before each request, started
// again after every signal). So the calls into libcups are made on a thread
// of their own while this thread keeps the port's one stall watch, as every
// port does: the screen drawn before the first wait, the run's request to
// stop (Esc) and a signal seen within a slice, a device timeout once the
// progress timeout has passed without an answer. A call ends when it is
// done or when the watch stops it: its connection's reading side is shut
// (which wakes any poll on it at once and tells the server nothing: a
// server may take a document whose connection ends as complete), a
// connect's cancel flag is raised, and libcups's own slices are told not to
// go on. Only this thread ever uses the run's console; the call thread uses
// libcups alone. Each step of the job (the lookup, Create-Job, a write ...)
// is watched afresh: a step that ends had its answer.
class ServerWaits {
 public:
  ServerWaits(WaitSettings settings, std::string name)
      : settings_(std::move(settings)), name_(std::move(name)) {}
  ServerWaits(const ServerWaits&) = delete;
  ServerWaits& operator=(const ServerWaits&) = delete;

  void attach(http_t* http) {
    cups().httpSetTimeout(http, kWaitSliceSeconds, &ServerWaits::on_slice, this);
  }

  // Makes `call` (libcups calls that may wait, named `what` as a timeout
  // names them: "find") on the call thread and returns what it returns;
  // throws Interrupted, WaitCancelled or the device timeout when the watch
  // stopped it. What libcups said of a failure is in last_error() after.
  template <class Call>
  auto call(std::string_view what, Waiting waiting, Call&& call) -> decltype(call()) {
    using Result = decltype(call());
    what_ = what;
    StallWatch watch(settings_, what_, name_, "no answer");
    stop_ = false;
    std::optional<Result> result;
    std::exception_ptr thrown;
    calls_.begin([&]() noexcept {
      try {
        const SigpipeHold hold;
        result.emplace(call());
        last_error_ = CupsError::of_this_thread();
      } catch (...) {
        thrown = std::current_exception();
      }
    });
    std::exception_ptr stopped;
    while (!calls_.done_within(kPauseSlice)) {
      if (stopped) continue;
      try {
        watch.wait_budget();
      } catch (...) {
        stopped = std::current_exception();
        stop(waiting);
      }
    }
    if (stopped) std::rethrow_exception(stopped);
    if (thrown) std::rethrow_exception(thrown);
    return std::move(*result);
  }

  const CupsError& last_error() const { return last_error_; }
  // A failure found on this thread, not in a call.
  void note_error_of_this_thread() { last_error_ = CupsError::of_this_thread(); }

  const WaitSettings& settings() const { return settings_; }

  // Tells the run why the job waits; an empty text says the wait is over.
  void notice(std::string_view words) const {
    if (settings_.notice) settings_.notice(words);
  }

  // Waits `duration` with nothing to do, as a signal or the user's wish to
  // stop (WaitCancelled) allows.
  void pause(std::chrono::milliseconds duration) const {
    const Clock::time_point until = settings_.now() + duration;
    while (settings_.now() < until) {
      if (settings_.ends_on_signal) throw_if_terminated();
      throw_if_cancelled(settings_);
      settings_.sleep(kPauseSlice);
    }
    if (settings_.ends_on_signal) throw_if_terminated();
  }

 private:
  // libcups asks, on the call thread, whether to go on waiting.
  static int on_slice(http_t* /*http*/, void* self) {
    return static_cast<ServerWaits*>(self)->stop_ ? 0 : 1;
  }

  void stop(Waiting waiting) {
    stop_ = true;
    // libcups reads the flag as a plain int between its polls.
    if (waiting.cancel != nullptr) std::atomic_ref<int>(*waiting.cancel).store(1);
    if (waiting.http != nullptr) {
      if (const int fd = cups().httpGetFd(waiting.http); fd >= 0) ::shutdown(fd, SHUT_RD);
    }
  }

  WaitSettings settings_;
  std::string name_;
  std::string what_;
  std::atomic<bool> stop_{false};
  CupsError last_error_;
  CallThread calls_;
};

// The length of the UTF-8 character `text` starts with, 0 when it starts
// with none.
std::size_t utf8_character_length(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  const std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xc2 && lead < 0xe0 ? 2
                             : lead >= 0xe0 && lead < 0xf0 ? 3
                             : lead >= 0xf0 && lead < 0xf5 ? 4
                                                           : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<std::uint8_t>(text[i]) & 0xc0) != 0x80) return 0;
  }
  return length;
}

// A title as given, when it is UTF-8 as IPP's names are: cut on a
// character's edge to the longest name IPP takes.
std::optional<std::string> utf8_title(std::string_view given) {
  std::size_t kept = 0;
  for (std::size_t at = 0; at < given.size();) {
    const std::size_t length = utf8_character_length(given.substr(at));
    if (length == 0) return std::nullopt;
    at += length;
    if (at <= kMaxNameLength) kept = at;
  }
  return std::string(given.substr(0, kept));
}

// IPP names are UTF-8; the job's file names are code page 437.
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

std::string server_text() {
  std::string server = cups().cupsServer();
  if (server.starts_with("/")) return server;
  return server + ":" + std::to_string(cups().ippPort());
}

// What a job goes to: a queue of the CUPS server, or an IPP printer itself.
struct Target {
  bool device = false;
  std::string name;  // for failure details: "cups:Office", the URI
  // A queue: its name, empty for the default. An instance ("NAME/INSTANCE")
  // holds lp's saved options, which a raw job does not use: the job goes to
  // the queue itself.
  std::string queue;
  std::string uri;  // a printer: its URI
};

Target queue_target(std::string_view queue) {
  Target target;
  target.name = queue.empty() ? "cups: (the default destination)" : "cups:" + std::string(queue);
  const auto slash = queue.find('/');
  target.queue = std::string(queue.substr(0, slash));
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

// The URI under which the server knows a queue, as libcups itself asks for
// one: the server maps "localhost" to its own name.
std::string queue_uri(const std::string& queue) {
  char uri[1024];
  cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                          cups().ippPort(), "/printers/%s", queue.c_str());
  return uri;
}

// A queue of the server by its name and URI. The URI is its
// printer-uri-supported, as the server's own answer would give it: a
// destination with a device URI alone is one that libcups asks the server
// to make a temporary queue for.
Dest queue_dest(const std::string& queue) {
  const std::string uri = queue_uri(queue);
  Dest dest(cups().cupsGetDestWithURI(queue.c_str(), uri.c_str()));
  if (dest) {
    dest->num_options = cups().cupsAddOption("printer-uri-supported", uri.c_str(),
                                             dest->num_options, &dest->options);
  }
  return dest;
}

// The print job's end of the port: the connection, the job and its document.
class CupsJob final : public PortSink {
 public:
  CupsJob(Target target, const WaitSettings& waits)
      : target_(std::move(target)), waits_(waits, target_.name), tell_(waits.tell) {
    if (target_.device) {
      connect_to_printer();
    } else {
      connect_to_server();
    }
    info_.reset(waits_.call("get the printer attributes", {http_.get()},
                            [&] { return cups().cupsCopyDestInfo(http_.get(), dest_.get()); }));
    if (!info_) {
      // A queue is named without asking the server first: this is where a
      // name the server does not know shows.
      const bool unknown =
          !target_.device && waits_.last_error().status == IPP_STATUS_ERROR_NOT_FOUND;
      fail(CupsStage::Opening, unknown ? "find" : "get the printer attributes");
    }
    check_format();
  }

  // A job whose document never started is still cancelled.
  ~CupsJob() override { abandon({}); }

  CupsJob(const CupsJob&) = delete;
  CupsJob& operator=(const CupsJob&) = delete;

  void start_job(const JobName& job_name) {
    std::optional<std::string> given;
    if (job_name.title && !job_name.title->empty()) given = utf8_title(*job_name.title);
    const std::string title =
        given ? *given
              : job_title(job_name.title && !job_name.title->empty() ? *job_name.title
                                                                     : job_name.file);
    create_job(title);
    tell_job_id();
    const http_status_t started = waits_.call("start document", {http_.get()}, [&] {
      return cups().cupsStartDestDocument(http_.get(), dest_.get(), info_.get(), job_id_,
                                          title.c_str(), format_.c_str(), 0, nullptr, 1);
    });
    if (started != HTTP_STATUS_CONTINUE) fail(CupsStage::Opening, "start document");
    sending_ = true;
  }

  bool takes_bytes() const override { return sending_; }
  const std::string& name() const override { return target_.name; }

  void finish() override {
    sending_ = false;
    const ipp_status_t status = waits_.call("finish", {http_.get()}, [&] {
      return cups().cupsFinishDestDocument(http_.get(), dest_.get(), info_.get());
    });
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
  // libcups's lookup of a named queue asks the whole network (and the
  // server again, over a connection of its own that no wait here watches)
  // when the first answer does not come: so the queue is named by its URI,
  // and the server's answer to the printer attributes tells whether it has
  // it. The default destination is the server's answer to one request.
  void connect_to_server() {
    int cancel = 0;
    http_ = waits_.call("connect to CUPS server " + server_text(), {nullptr, &cancel},
                        [&] { return connect_to_server(kConnectMilliseconds, &cancel); });
    if (!http_) fail(CupsStage::Opening, "connect to CUPS server " + server_text());
    waits_.attach(http_.get());
    if (target_.queue.empty()) {
      dest_.reset(waits_.call("find default destination", {http_.get()}, [&] {
        return cups().cupsGetNamedDest(http_.get(), nullptr, nullptr);
      }));
      if (!dest_) fail(CupsStage::Opening, "find default destination");
    } else {
      dest_ = queue_dest(target_.queue);
      if (!dest_) {
        waits_.note_error_of_this_thread();
        fail(CupsStage::Opening, "find");
      }
    }
  }

  static Http connect_to_server(int milliseconds, int* cancel) {
    return Http(cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC,
                                    cups().cupsEncryption(), 1, milliseconds, cancel));
  }

  void connect_to_printer() {
    dest_.reset(cups().cupsGetDestWithURI(nullptr, target_.uri.c_str()));
    if (!dest_) {
      waits_.note_error_of_this_thread();
      fail(CupsStage::Opening, "read printer URI");
    }
    int cancel = 0;
    http_ = waits_.call("connect", {nullptr, &cancel},
                        [&] { return connect_to_device(kConnectMilliseconds, &cancel); });
    if (!http_) fail(CupsStage::Opening, "connect");
    waits_.attach(http_.get());
  }

  Http connect_to_device(int milliseconds, int* cancel) {
    char resource[1024];
    return Http(cups().cupsConnectDest(dest_.get(), CUPS_DEST_FLAGS_DEVICE, milliseconds, cancel,
                                       resource, sizeof resource, nullptr, nullptr));
  }

  // A busy printer is asked again until it takes the job; the run is told
  // once, and signals and the user's wish to stop still end the wait.
  void create_job(const std::string& title) {
    BusyBackoff backoff;
    bool waited = false;
    for (;;) {
      const ipp_status_t created = waits_.call("create job", {http_.get()}, [&] {
        return cups().cupsCreateDestJob(http_.get(), dest_.get(), info_.get(), &job_id_,
                                        title.c_str(), 0, nullptr);
      });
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

  // A printer must take the format before any byte is sent. A queue is held
  // to the same only when it lists its formats at all. Media type names are
  // case-insensitive (RFC 2045): the format goes out as the printer spells
  // it ("application/vnd.hp-pcl").
  void check_format() {
    const char* const wanted = target_.device ? kPclFormat : CUPS_FORMAT_RAW;
    format_ = wanted;
    ipp_attribute_t* formats =
        cups().cupsFindDestSupported(http_.get(), dest_.get(), info_.get(), kFormatOption);
    if (!formats && !target_.device) return;
    std::string listed;
    for (int i = 0; formats && i < cups().ippGetCount(formats); ++i) {
      const char* value = cups().ippGetString(formats, i, nullptr);
      if (value == nullptr) continue;
      if (ascii_equal_ignoring_case(value, wanted)) {
        format_ = value;
        return;
      }
      if (!listed.empty()) listed += ", ";
      listed += value;
    }
    std::string detail = target_.name + ": the printer does not take " + wanted;
    detail += listed.empty() ? std::string(" (it lists no formats)") : " (it takes " + listed + ")";
    throw SystemFailure{error_number::kDeviceUnavailable, 0, std::move(detail)};
  }

  // The cancel goes over a connection of its own, within a short time, while
  // the document's connection is still in the middle of its request: a
  // server may take a document whose connection just ends as complete. That
  // connection is then reset rather than closed, for the same reason. A
  // signal that ends the run does not end the cancel it asks for, nor does
  // a key.
  void cancel_job() {
    WaitSettings cancel_waits;
    cancel_waits.progress_timeout = kCancelTimeout;
    cancel_waits.ends_on_signal = false;
    ServerWaits quick(std::move(cancel_waits), target_.name);
    int cancel = 0;
    const Http fresh = quick.call("connect for the cancel to", {nullptr, &cancel}, [&] {
      return target_.device ? connect_to_device(kCancelConnectMilliseconds, &cancel)
                            : connect_to_server(kCancelConnectMilliseconds, &cancel);
    });
    if (fresh) {
      quick.attach(fresh.get());
      quick.call("cancel the job on", {fresh.get()},
                 [&] { return cups().cupsCancelDestJob(fresh.get(), dest_.get(), job_id_); });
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
    while (!bytes.empty()) {
      const std::size_t size = std::min(bytes.size(), kWriteChunk);
      const http_status_t wrote = waits_.call("write", {http_.get()}, [&] {
        return cups().cupsWriteRequestData(http_.get(), bytes.data(), size);
      });
      if (wrote != HTTP_STATUS_CONTINUE) write_failed();
      bytes.remove_prefix(size);
    }
    const int flushed =
        waits_.call("write", {http_.get()}, [&] { return cups().httpFlushWrite(http_.get()); });
    if (flushed < 0) write_failed();
  }

  [[noreturn]] void write_failed() {
    sending_ = false;
    fail(CupsStage::Printing, "write");
  }

  [[noreturn]] void fail(CupsStage stage, std::string_view what) {
    // A signal that came while the call failed ends the run as a signal.
    if (waits_.settings().ends_on_signal) throw_if_terminated();
    const CupsError& error = waits_.last_error();
    std::string message = error.message;
    // A broken connection says more than the last IPP status.
    if (http_ && stage == CupsStage::Printing && cups().httpError(http_.get()) != 0) {
      message = std::string(errno_text(cups().httpError(http_.get())));
    }
    throw cups_failure(stage, what, target_.name, error.status, message);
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
  std::string format_;  // the document format, as the printer lists it
  int job_id_ = 0;
  bool sending_ = false;
};

std::unique_ptr<Port> start_port(Target target, const JobName& job_name,
                                 const WaitSettings& waits) {
  auto job = std::make_unique<CupsJob>(std::move(target), waits);
  job->start_job(job_name);
  return std::make_unique<GatheringPort>(std::move(job));
}

}  // namespace

std::unique_ptr<Port> open_cups_queue(std::string_view queue, const JobName& job_name,
                                      const WaitSettings& waits) {
  return start_port(queue_target(queue), job_name, waits);
}

std::unique_ptr<Port> open_ipp_printer(std::string_view uri, const JobName& job_name,
                                       const WaitSettings& waits) {
  return start_port(printer_target(uri), job_name, waits);
}

std::optional<std::string> cups_default_destination(const WaitSettings& waits) {
  try {
    cups();
  } catch (const SystemFailure&) {
    return std::nullopt;  // no libcups: no print system to ask
  }
  try {
    ServerWaits server(waits, "the CUPS default destination");
    int cancel = 0;
    const Http http =
        server.call("connect to CUPS server " + server_text(), {nullptr, &cancel}, [&] {
          return Http(cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC,
                                          cups().cupsEncryption(), 1, kConnectMilliseconds,
                                          &cancel));
        });
    if (!http) return std::nullopt;
    server.attach(http.get());
    // The user's lpoptions default first, else the server's.
    const Dest dest(server.call("find", {http.get()}, [&] {
      return cups().cupsGetNamedDest(http.get(), nullptr, nullptr);
    }));
    if (!dest || dest->name == nullptr) return std::nullopt;
    std::string name = dest->name;
    if (dest->instance != nullptr) name += "/" + std::string(dest->instance);
    return name;
  } catch (const SystemFailure&) {
    return std::nullopt;  // a server that does not answer in time has none to give
  }
}

}  // namespace tolvern
