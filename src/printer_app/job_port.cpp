/*
 * Ties a PAPPL job to the console and port interfaces a printing run works with. Lines the run
 * reports go to the job's log and message, cancellation comes back as a key or through the port's
 * cancel check, and page totals become impressions. The route taken from the device URI decides
 * which port a job gets, and the job's end updates the printer's state reasons.
 */
#include "printer_app/job_port.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "base/status_numbers.h"
#include "platform/port_opener_posix.h"
#include "platform/system_failure.h"
#include "printer_app/printer_trouble.h"

namespace tolvern::printer_app {

std::optional<int> JobConsole::poll_key() {
  if (papplJobIsCanceled(job_)) return key::kEsc;
  return std::nullopt;
}

void JobConsole::report(std::string_view line) {
  constexpr std::string_view kProgram = "tolvern: ";
  if (line.starts_with(kProgram)) line.remove_prefix(kProgram.size());
  const std::string text(line);
  const bool warning = line.ends_with("(skipped)");
  papplLogJob(job_, warning ? PAPPL_LOGLEVEL_WARN : PAPPL_LOGLEVEL_ERROR, "%s", text.c_str());
  // The message is rebuilt from all reports so far, so a later line does not hide the first error.
  if (!reports_.empty()) reports_ += "; ";
  reports_ += text;
  papplJobSetMessage(job_, "%s", reports_.c_str());
}

void JobConsole::note(std::string_view line) {
  constexpr std::string_view kProgram = "tolvern: ";
  if (line.starts_with(kProgram)) line.remove_prefix(kProgram.size());
  const std::string text(line);
  papplLogJob(job_, PAPPL_LOGLEVEL_INFO, "%s", text.c_str());
  // Replaces the message but leaves reports_ alone, so the next report() shows the earlier errors
  // again.
  papplJobSetMessage(job_, "%s", text.c_str());
}

void JobConsole::printed_pages(std::int64_t pages) {
  // PAPPL adds to the count: the pages not yet counted are added. A report
  // of fewer pages than counted (a counter the printer reset) takes none away.
  constexpr std::int64_t kMost = std::numeric_limits<int>::max();
  // The totals 3, 5, 4 add 3, then 2, then nothing. The upper bound keeps the difference within
  // the int PAPPL takes.
  const std::int64_t counted = std::clamp<std::int64_t>(pages, 0, kMost);
  if (counted <= pages_counted_) return;
  papplJobSetImpressionsCompleted(job_, static_cast<int>(counted - pages_counted_));
  pages_counted_ = counted;
}

void PapplDevicePort::write(std::string_view bytes) {
  if (papplDeviceWrite(device_, bytes.data(), bytes.size()) < 0) {
    // trouble_of() sorts this number as Offline.
    throw SystemFailure{error_number::kDeviceIoError, EIO, "the printer's device took no more"};
  }
}

void PapplDevicePort::flush() {
  papplDeviceFlush(device_);
}

std::unique_ptr<Port> JobPorts::open(const PortRequest& request) {
  // The request's name and cancel check play no part on PAPPL's device.
  if (!port_) return std::make_unique<PapplDevicePort>(device_);
  PortRequest named = request;
  named.name = *port_;
  // Captured by value, so the check does not depend on this object or the caller's request; the
  // caller's own check, if set, still counts.
  named.cancel_requested = [job = job_, asked = request.cancel_requested] {
    return papplJobIsCanceled(job) || (asked && asked());
  };
  return SystemPortOpener().open(named);
}

DeviceRoute printer_route(pappl_printer_t* printer, const std::string& output_folder) {
  const char* uri = papplPrinterGetDeviceURI(printer);
  // A string cannot be built from a null pointer, so a missing URI is routed as an empty one.
  return route_device(uri != nullptr ? uri : "", output_folder);
}

void record_printer_trouble(pappl_printer_t* printer, std::string_view report_line, bool printed) {
  constexpr pappl_preason_t kPortReasons =
      PAPPL_PREASON_OFFLINE | PAPPL_PREASON_MEDIA_EMPTY | PAPPL_PREASON_OTHER;
  if (printed) {
    // Clears just the reasons this function can set; others on the printer remain.
    papplPrinterSetReasons(printer, PAPPL_PREASON_NONE, kPortReasons);
    return;
  }
  switch (trouble_of(report_line)) {
    case PrinterTrouble::Offline:
      papplPrinterSetReasons(printer, PAPPL_PREASON_OFFLINE, PAPPL_PREASON_NONE);
      break;
    case PrinterTrouble::MediaEmpty:
      papplPrinterSetReasons(printer, PAPPL_PREASON_MEDIA_EMPTY, PAPPL_PREASON_NONE);
      break;
    case PrinterTrouble::Other:
      papplPrinterSetReasons(printer, PAPPL_PREASON_OTHER, PAPPL_PREASON_NONE);
      break;
    // A failure that says nothing about the printer leaves reasons from earlier jobs standing.
    case PrinterTrouble::None:
      break;
  }
}

}  // namespace tolvern::printer_app
