#pragma once

#include <pappl/pappl.h>

namespace tolvern::printer_app {

// The filter of text/plain: the same run as `tolvern --batch FILE PORT`,
// with the job's IPP attributes (over the printer's defaults) as its
// settings and the printer's device as its port. `data` is the Application.
bool print_text_job(pappl_job_t* job, pappl_device_t* device, void* data);

}  // namespace tolvern::printer_app
