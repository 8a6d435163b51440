/*
 * Sends a document that is already printer data to the port its printer's device URI leads to, and
 * turns the port's exceptions into a false result. open() picks the route and opens the port,
 * write() then runs for each piece, and finish() ends the output and clears the trouble recorded
 * for the printer. Failures of the port meet in fail(), while a cancelled wait ends without a
 * message.
 */
#include "printer_app/job_output.h"

#include <variant>

#include "platform/system_failure.h"
#include "printer_app/job_port.h"

namespace tolvern::printer_app {

// The driver data is copied into a local, but its extension is a pointer, so the reference
// outlives the local.
const Application& application_of(pappl_job_t* job) {
  pappl_pr_driver_data_t data;
  papplPrinterGetDriverData(papplJobGetPrinter(job), &data);
  return *static_cast<const Application*>(data.extension);
}

std::unique_ptr<JobOutput> JobOutput::open(pappl_job_t* job, pappl_device_t* device,
                                           const Application& app) {
  pappl_printer_t* printer = papplJobGetPrinter(job);
  const DeviceRoute route = printer_route(printer, app.output_folder);
  // No JobOutput exists yet, so the reason goes to the job directly and the printer's state
  // reasons stay as they are.
  if (const auto* refused = std::get_if<RefusedDevice>(&route)) {
    papplJobSetMessage(job, "%s", refused->reason.c_str());
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", refused->reason.c_str());
    return nullptr;
  }
  std::optional<std::string> port_name;
  // An empty port_name makes JobPorts use PAPPL's device; the device URI then only serves as the
  // name in messages.
  if (const auto* port = std::get_if<TolvernPort>(&route)) port_name = port->name;
  std::unique_ptr<JobOutput> output(
      new JobOutput(job, port_name.value_or(papplPrinterGetDeviceURI(printer))));
  try {
    PortRequest request;
    request.name = output->name_;
    request.job_name = papplJobGetName(job);
    output->port_ = JobPorts(job, port_name, device).open(request);
  } catch (const SystemFailure& failure) {
    output->fail(failure.number, failure.detail);
    return nullptr;
  } catch (const WaitCancelled&) {
    return nullptr;  // cancelled while the printer took no connection
  }
  return output;
}

// Nothing may be thrown through PAPPL's callbacks: every failure ends here.
bool JobOutput::write(std::string_view bytes) {
  try {
    port_->write(bytes);
    return true;
  } catch (const SystemFailure& failure) {
    return fail(failure.number, failure.detail);
  } catch (const WaitCancelled&) {
    port_->cancel();  // the job was cancelled while the printer took nothing
    return false;
  }
}

bool JobOutput::finish() {
  try {
    port_->finish();
    // Reached only when the port's finish() did not throw; the empty line is not read for a job
    // that printed.
    record_printer_trouble(papplJobGetPrinter(job_), "", true);
    return true;
  } catch (const SystemFailure& failure) {
    return fail(failure.number, failure.detail);
  } catch (const WaitCancelled&) {
    port_->cancel();
    return false;
  }
}

bool JobOutput::fail(int number, std::string_view detail) {
  // There is no port yet when opening it is what failed.
  if (port_) port_->cancel();
  // The detail names the port and the system's reason: "connect socket://...: Connection refused".
  const std::string what = detail.empty() ? "cannot print on " + name_ : std::string(detail);
  // trouble_of() finds the number by the words "(error ", so this form must match what it searches
  // for.
  const std::string line = "tolvern: " + what + " (error " + std::to_string(number) + ")";
  papplJobSetMessage(job_, "%s", line.c_str());
  papplLogJob(job_, PAPPL_LOGLEVEL_ERROR, "%s", line.c_str());
  record_printer_trouble(papplJobGetPrinter(job_), line, false);
  return false;
}

}  // namespace tolvern::printer_app
