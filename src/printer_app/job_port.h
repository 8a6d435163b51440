#pragma once

#include <pappl/pappl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/port.h"
#include "printer_app/device_uri.h"
#include "screen/console.h"

namespace tolvern::printer_app {

// The console of a job run inside the application: nothing is drawn, the
// run's lines go to the job's log and become its message, and a job
// cancelled over IPP is Esc, so the run ends it as the user's Esc would.
class JobConsole final : public Console {
 public:
  explicit JobConsole(pappl_job_t* job) : job_(job) {}

  void present(const CellScreen&) override {}
  bool present_due() override { return false; }
  std::optional<int> poll_key() override;
  int wait_key(const CellScreen&) override { return key::kEsc; }
  void sound(Sound) override {}
  void sleep(std::chrono::milliseconds, const CellScreen&) override {}
  void report(std::string_view line) override;
  // What the printer reports of the job is no error: it is logged as news
  // and shown as the job's message.
  void note(std::string_view line) override;
  // The pages the printer reports it has printed (its PJL report) become
  // the job's job-impressions-completed as they come.
  void printer_page(std::int64_t page) override { printed_pages(page); }
  void printer_pages(std::int64_t total) override { printed_pages(total); }

  // Every line reported, joined with "; ", without the program's name:
  // the error, then what the system said.
  const std::string& reports() const { return reports_; }

 private:
  void printed_pages(std::int64_t pages);

  pappl_job_t* job_;
  std::string reports_;
  std::int64_t pages_counted_ = 0;
};

// A port on a device PAPPL opened (a USB printer).
class PapplDevicePort final : public Port {
 public:
  explicit PapplDevicePort(pappl_device_t* device) : device_(device) {}
  void write(std::string_view bytes) override;
  void flush() override;
  void finish() override { flush(); }
  void cancel() noexcept override {}

 private:
  pappl_device_t* device_;
};

// Opens the printer's port for one job: Tolvern's own port where the device
// URI names one, else PAPPL's device. A job cancelled over IPP also ends a
// wait on a printer that takes nothing, as Esc does in a terminal.
class JobPorts final : public PortOpener {
 public:
  // `port`: the Tolvern port's name, or nothing for PAPPL's device.
  JobPorts(pappl_job_t* job, std::optional<std::string> port, pappl_device_t* device)
      : job_(job), port_(std::move(port)), device_(device) {}
  std::unique_ptr<Port> open(const PortRequest& request) override;

 private:
  pappl_job_t* job_;
  std::optional<std::string> port_;
  pappl_device_t* device_;
};

// The printer's route for its device URI, as the application allows it.
DeviceRoute printer_route(pappl_printer_t* printer, const std::string& output_folder);

// The printer-state-reasons of a job's end: what its failure says about the
// printer is set, what a job that printed shows to be over is cleared.
void record_printer_trouble(pappl_printer_t* printer, std::string_view report_line, bool printed);

}  // namespace tolvern::printer_app
