#include "job/end_of_job.h"

#include "errors/run_error.h"
#include "job/job_ended.h"
#include "job/printer_report.h"

namespace tolvern {
namespace {

[[noreturn]] void close_job(Run& run, int exit_status) {
  while (run.window_count() > 0) run.close_window();
  run.show();
  run.printer.reset();
  run.text.reset();
  throw JobEnded{exit_status};
}

// The last page's form feed, and the end of the PJL job when it has one.
std::string last_bytes(const Run& run) {
  std::string bytes = "\f\r\n";
  if (const auto wrapper = pjl_wrapper(run)) bytes += pjl::job_trailer(*wrapper);
  return bytes;
}

}  // namespace

void end_of_job(Run& run, int exit_status) {
  try {
    at(Location::WriteFormFeed, [&] { run.printer->write(last_bytes(run)); });
    run.last_bytes_written = true;
    // A printer that reports what it printed is heard before the port is
    // drained: a network printer may close as soon as the sending side is
    // shut. A job the user ended is not waited for.
    const auto wrapper = pjl_wrapper(run);
    if (wrapper && run.printer->hears_printer() && exit_status == exit_status::kPrinted) {
      exit_status = await_printer_report(run, *wrapper);
    }
    at(Location::DrainPort, [&] { run.printer->finish(); });
  } catch (const WaitCancelled&) {
    run.printer->cancel();
    exit_status = exit_status::kCancelled;
  }
  close_job(run, exit_status);
}

void end_job_at_stuck_port(Run& run) {
  if (run.printer) {
    run.port_wait_stop().grant(kStuckFormFeedTime);
    try {
      run.printer->write(last_bytes(run));
      run.printer->finish();
    } catch (const WaitCancelled&) {
      run.printer->cancel();
    } catch (const SystemFailure&) {
      // The user has ended the job; a printer that cannot take its last
      // bytes is let go rather than reported.
      run.printer->cancel();
    }
  }
  close_job(run, exit_status::kCancelled);
}

void end_page_of_interrupted_job(Run& run) noexcept {
  if (!run.printer || !run.mode().ends_page_when_interrupted || run.last_bytes_written) return;
  try {
    // Gathered behind the last line; a port that would have to wait for
    // room first is ended by the signal, and the bytes go with the rest.
    run.printer->write(last_bytes(run));
  } catch (...) {
    // What cannot be written without waiting is dropped with the port.
  }
}

}  // namespace tolvern
