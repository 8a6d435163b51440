#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fd_writer.h"
#include "platform/port.h"

namespace tolvern {

// What a print job is called: the title the user gave (-t), else the text
// file's name.
struct JobName {
  std::string_view file;
  std::optional<std::string_view> title;
};

// Print jobs through libcups, streamed as they are written: no temporary
// file. The job is named after its title as given (kept when it is UTF-8),
// else after the text file's name (code page 437, sent as UTF-8); copies
// are left to the PCL stream. finish() ends the
// document and checks that the server took it; only cancel() cancels the job.
//
// Failures (SystemFailure): no server or printer, no such destination, a
// busy or stopped one, a refused format 68; a failure once the document is
// under way, or a document the server does not take at its end, 57; a
// server that makes no progress within the progress timeout 24. A build
// without libcups refuses both kinds of name with 68.

// A raw job (application/vnd.cups-raw) on a queue of the CUPS server that
// libcups names (CUPS_SERVER, client.conf, the local scheduler); an empty
// queue is the default destination, "NAME/INSTANCE" an instance of a queue.
std::unique_ptr<Port> open_cups_queue(std::string_view queue, const JobName& job_name,
                                      const WaitSettings& waits);

// A job sent straight to an IPP printer (ipp://... or ipps://...) as
// application/vnd.hp-PCL, refused before any byte is sent when the printer
// does not list that format.
std::unique_ptr<Port> open_ipp_printer(std::string_view uri, const JobName& job_name,
                                       const WaitSettings& waits);

// The destination a job goes to when none is named, as `lpstat -d` shows it:
// the user's lpoptions default, else the server's; nothing without libcups,
// without a server, or when the server does not answer within the waits'
// progress timeout. Throws Interrupted on a termination signal.
std::optional<std::string> cups_default_destination(const WaitSettings& waits);

}  // namespace tolvern
