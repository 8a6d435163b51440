#pragma once

#include <chrono>

#include "run/run.h"

namespace tolvern {

// How long the form feed of a job ended at a printer that takes nothing is
// offered to it before the port is abandoned.
inline constexpr std::chrono::milliseconds kStuckFormFeedTime{5'000};

// Ejects the last page, drains the port while the windows are still open (so
// a failure there still reaches the error trap), closes every window and
// ends the run with JobEnded. Esc while the port waits there abandons the
// port: the job ends as cancelled.
[[noreturn]] void end_of_job(Run& run, int exit_status);

// Ends the job after Esc stopped a wait of the port (WaitCancelled): what the
// wait was to hand over is gone; the form feed is offered for a short time
// so the page so far is ejected, and the port is abandoned when that time
// passes, at a second Esc or when the port fails. The run ends as cancelled.
[[noreturn]] void end_job_at_stuck_port(Run& run);

// A job that a signal ends, where the run mode asks for it: the page so far
// is ended as the end of job ends it (form feed, CR LF), and nothing more of
// the text is sent. The port is then let go (Run::release_streams), which
// hands over what it can without waiting. Never throws.
void end_page_of_interrupted_job(Run& run) noexcept;

}  // namespace tolvern
