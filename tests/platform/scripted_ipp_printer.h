/*
 * Serves IPP requests from one background thread, which the constructor starts after it has bound
 * a port chosen by the kernel. The thread accepts one connection at a time, reads each request,
 * dispatches it by operation and writes the response, until the client ends the connection or the
 * destructor raises the stop flag. Offers and document bytes are stored under a mutex, and the
 * test's thread reads copies of them under the same mutex. A test should look at listening()
 * first, because the URI stays empty when the socket could not be set up.
 */
#pragma once

// A printer that speaks IPP on the loopback address, for the waits of the
// IPP port: it answers each Create-Job with the next status of a script
// (server-error-busy, server-error-service-unavailable ...) and takes the
// job once the script is used up, keeping the document it is sent and the
// time of every offer by a clock the test gives. Built on libcups's own HTTP
// and IPP reading and writing, as ippeveprinter is.

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/unique_fd.h"

namespace tolvern::testing {

class ScriptedIppPrinter {
 public:
  using Time = std::function<std::chrono::milliseconds()>;

  // `now` is called on the serving thread, so it must be callable from there while the test runs.
  ScriptedIppPrinter(std::vector<ipp_status_t> create_job_answers, Time now)
      : answers_(create_job_answers.begin(), create_job_answers.end()), now_(std::move(now)) {
    listener_ = UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port number is still 0 at the bind, which lets the kernel pick a free one; getsockname
    // then writes the chosen port into `address`.
    if (!listener_ || ::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_.get(), 4) != 0 ||
        ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      // An empty listener marks the failure. No thread is started, so the destructor has nothing
      // to join.
      listener_.reset();
      return;
    }
    uri_ = "ipp://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/ipp/print";
    // Started last, because the thread reads `listener_` and `uri_` without a lock.
    thread_ = std::thread([this] { serve(); });
  }

  // The waits for a connection and for a request look at the flag every 50 ms, so an idle thread
  // ends soon. The join is required: destroying a joinable std::thread terminates the program.
  ~ScriptedIppPrinter() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  // The thread holds `this`, so the object must stay where it was built.
  ScriptedIppPrinter(const ScriptedIppPrinter&) = delete;
  ScriptedIppPrinter& operator=(const ScriptedIppPrinter&) = delete;

  bool listening() const { return static_cast<bool>(listener_); }
  const std::string& uri() const { return uri_; }

  // When each Create-Job came, by the test's clock.
  std::vector<std::chrono::milliseconds> offers() const {
    const std::lock_guard lock(mutex_);
    return offers_;
  }
  std::string document() const {
    const std::lock_guard lock(mutex_);
    return document_;
  }

 private:
  static constexpr int kSlice = 50;  // ms between looks at the stop flag

  void serve() {
    while (!stop_) {
      pollfd incoming{listener_.get(), POLLIN, 0};
      if (::poll(&incoming, 1, kSlice) <= 0) continue;
      http_t* http = httpAcceptConnection(listener_.get(), 1);
      if (http == nullptr) continue;
      // A connection may carry several requests. Other clients meanwhile wait in the listen queue.
      while (!stop_ && answer(http)) {
      }
      httpClose(http);
    }
  }

  // One request on the connection and its answer; false once it ends.
  bool answer(http_t* http) {
    // httpWait returns 0 when nothing came within the slice, so the stop flag is looked at between
    // slices.
    while (!stop_ && httpWait(http, kSlice) == 0) {
    }
    if (stop_) return false;
    char resource[1024];
    // IPP travels in POST requests; anything else, a closed connection included, ends this one.
    if (httpReadRequest(http, resource, sizeof resource) != HTTP_STATE_POST) return false;
    http_status_t status;
    // httpUpdate works through the header lines and returns CONTINUE as long as more are to come.
    while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
    }
    if (status != HTTP_STATUS_OK) return false;
    // A client that sent "Expect: 100-continue" may hold its body back until it gets this interim
    // answer.
    if (httpGetExpect(http) == HTTP_STATUS_CONTINUE &&
        httpWriteResponse(http, HTTP_STATUS_CONTINUE) != 0) {
      return false;
    }
    ipp_t* request = ippNew();
    ipp_state_t state;
    // The DATA state marks the end of the attributes. Document bytes that follow are still unread
    // on the connection and are left for respond.
    while ((state = ippRead(http, request)) != IPP_STATE_DATA) {
      if (state == IPP_STATE_ERROR) {
        ippDelete(request);
        return false;
      }
    }
    ipp_t* response = ippNewResponse(request);
    // This must come before the lines below: it takes a document off the connection and completes
    // the response, whose length is then announced.
    respond(http, ippGetOperation(request), response);
    ippDelete(request);
    // Clears the request's header fields so that they do not go out again with the response.
    httpClearFields(http);
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(http, ippLength(response));
    bool written = httpWriteResponse(http, HTTP_STATUS_OK) == 0;
    ippSetState(response, IPP_STATE_IDLE);
    while (written && (state = ippWrite(http, response)) != IPP_STATE_DATA) {
      written = state != IPP_STATE_ERROR;
    }
    ippDelete(response);
    return written;
  }

  void respond(http_t* http, ipp_op_t operation, ipp_t* response) {
    switch (operation) {
      case IPP_OP_GET_PRINTER_ATTRIBUTES:
        return describe_printer(response);
      case IPP_OP_CREATE_JOB:
        return offer(response);
      case IPP_OP_SEND_DOCUMENT: {
        char buffer[8192];
        ssize_t got;
        while ((got = httpRead2(http, buffer, sizeof buffer)) > 0) {
          // Locked for each block and not around the read, so document() never waits for the
          // network.
          const std::lock_guard lock(mutex_);
          document_.append(buffer, static_cast<std::size_t>(got));
        }
        return job_state(response, IPP_JSTATE_PROCESSING);
      }
      case IPP_OP_CANCEL_JOB:
        return;
      case IPP_OP_GET_JOB_ATTRIBUTES:
        // Reports the job as done at once, so a client that polls for its end does not go on
        // waiting.
        return job_state(response, IPP_JSTATE_COMPLETED);
      default:
        ippSetStatusCode(response, IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED);
    }
  }

  void describe_printer(ipp_t* response) const {
    // The counts 2 and 6 passed below are written by hand and must change together with these
    // arrays.
    static const char* const kFormats[] = {"application/vnd.hp-PCL", "application/octet-stream"};
    static const int kOperations[] = {IPP_OP_PRINT_JOB,          IPP_OP_CREATE_JOB,
                                      IPP_OP_SEND_DOCUMENT,      IPP_OP_CANCEL_JOB,
                                      IPP_OP_GET_JOB_ATTRIBUTES, IPP_OP_GET_PRINTER_ATTRIBUTES};
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr,
                 uri_.c_str());
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, "Scripted");
    ippAddStrings(response, IPP_TAG_PRINTER, IPP_TAG_MIMETYPE, "document-format-supported", 2,
                  nullptr, kFormats);
    ippAddIntegers(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "operations-supported", 6, kOperations);
    ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippAddBoolean(response, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
  }

  // Takes one answer from the script for each offer. With a script of two busy statuses, the first
  // two offers are refused and the third creates the job; all three times are recorded.
  void offer(ipp_t* response) {
    ipp_status_t status = IPP_STATUS_OK;
    {
      const std::lock_guard lock(mutex_);
      // The clock is called with the mutex held, so it must not call offers() or document() on
      // this object, which would deadlock.
      offers_.push_back(now_());
      if (!answers_.empty()) {
        status = answers_.front();
        answers_.pop_front();
      }
    }
    ippSetStatusCode(response, status);
    // A refused offer carries no job attributes, since no job exists.
    if (status == IPP_STATUS_OK) job_state(response, IPP_JSTATE_PENDING);
  }

  // The job number is always 1, and documents are appended to one string, so this suits a single
  // accepted job per object.
  void job_state(ipp_t* response, ipp_jstate_t state) const {
    ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 1);
    ippAddString(response, IPP_TAG_JOB, IPP_TAG_URI, "job-uri", nullptr, (uri_ + "/1").c_str());
    ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", state);
  }

  std::deque<ipp_status_t> answers_;
  Time now_;
  UniqueFd listener_;
  std::string uri_;
  // Atomic because the destructor sets it while the serving thread reads it outside the mutex.
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::chrono::milliseconds> offers_;
  std::string document_;
  std::thread thread_;
};

}  // namespace tolvern::testing
