#pragma once

#include <pappl/pappl.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/port.h"
#include "printer_app/application.h"

namespace tolvern::printer_app {

// The printer's port for a document that is no text (PCL, raster): every
// failure becomes the job's message and the printer's state, and the call
// that met it returns false, which ends the job aborted.
class JobOutput {
 public:
  // Nothing when the port cannot be opened (the job's message says why).
  static std::unique_ptr<JobOutput> open(pappl_job_t* job, pappl_device_t* device,
                                         const Application& app);

  bool write(std::string_view bytes);
  // Hands everything over and waits for the printer to have it.
  bool finish();

 private:
  JobOutput(pappl_job_t* job, std::string name) : job_(job), name_(std::move(name)) {}
  bool fail(int number, std::string_view detail);

  pappl_job_t* job_;
  std::string name_;
  std::unique_ptr<Port> port_;
};

// The application of a printer, kept in its driver data.
const Application& application_of(pappl_job_t* job);

}  // namespace tolvern::printer_app
