#pragma once

#include <optional>

#include "pjl/job_lines.h"
#include "run/run.h"

namespace tolvern {

// What the job is called on the printer and in what is said of it: its
// title (-t, the CUPS job's title), else the file's name.
const std::string& job_label(const Run& run);

// The PJL wrapper of the job when the settings ask for one: the job's name
// and panel text from its label, page reports with -v or when the run
// counts the printer's pages, the page counter with -v.
std::optional<pjl::Wrapper> pjl_wrapper(const Run& run);

// Once the job and its wrapper are sent, on a port that hears the printer:
// waits for the printer's report of this job's end, within the PJL timeout,
// showing the pages it reports ("WAITING FOR THE PRINTER -- PAGE n" in the
// window, one line on standard error in batch mode), and says what the
// printer printed. Returns the run's exit status: printed, the mode's
// status of a silent printer when it never answered (a warning says so), or
// the mode's status of a job cancelled at the printer's panel. Any other
// result the printer reports is a printer error (RunError 25). Throws
// WaitCancelled when Esc ends the wait, Interrupted on a signal, RunError
// when the port fails.
int await_printer_report(Run& run, const pjl::Wrapper& wrapper);

}  // namespace tolvern
