#include "job/end_of_job.h"

#include "errors/run_error.h"
#include "job/job_ended.h"

namespace tolvern {

void end_of_job(Run& run, int exit_status) {
  at(Location::WriteFormFeed, [&] { run.printer->write("\f\r\n"); });
  at(Location::DrainPort, [&] { run.printer->finish(); });
  while (run.window_count() > 0) run.close_window();
  run.show();
  run.printer.reset();
  run.text.reset();
  throw JobEnded{exit_status};
}

}  // namespace tolvern
