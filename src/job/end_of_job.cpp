#include "job/end_of_job.h"

#include "errors/run_error.h"
#include "job/job_ended.h"

namespace tolvern {
namespace {

[[noreturn]] void close_job(Run& run, int exit_status) {
  while (run.window_count() > 0) run.close_window();
  run.show();
  run.printer.reset();
  run.text.reset();
  throw JobEnded{exit_status};
}

}  // namespace

void end_of_job(Run& run, int exit_status) {
  try {
    at(Location::WriteFormFeed, [&] { run.printer->write("\f\r\n"); });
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
      run.printer->write("\f\r\n");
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

}  // namespace tolvern
