#include "printer_app/text_job.h"

#include <array>
#include <chrono>
#include <climits>
#include <memory>
#include <variant>
#include <vector>

#include "base/status_numbers.h"
#include "core/startup.h"
#include "platform/file_system_posix.h"
#include "printer_app/application.h"
#include "printer_app/ipp_settings.h"
#include "printer_app/job_port.h"
#include "screen/window_kit.h"

namespace tolvern::printer_app {
namespace {

struct OptionsDeleter {
  void operator()(pappl_pr_options_t* options) const { papplJobDeletePrintOptions(options); }
};

std::string sides_keyword(pappl_sides_t sides) {
  switch (sides) {
    case PAPPL_SIDES_TWO_SIDED_LONG_EDGE:
      return "two-sided-long-edge";
    case PAPPL_SIDES_TWO_SIDED_SHORT_EDGE:
      return "two-sided-short-edge";
    default:
      return "one-sided";
  }
}

struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

// The printer's default of a vendor attribute, as text; empty when it has none.
std::string vendor_default(pappl_printer_t* printer, std::string_view name) {
  const std::unique_ptr<ipp_t, IppDeleter> attrs(papplPrinterGetDriverAttributes(printer));
  const std::string default_name = std::string(name) + "-default";
  ipp_attribute_t* attr = ippFindAttribute(attrs.get(), default_name.c_str(), IPP_TAG_ZERO);
  if (attr == nullptr) return {};
  std::array<char, 1024> text{};
  ippAttributeString(attr, text.data(), text.size());
  return text.data();
}

IppJob ipp_job(pappl_job_t* job, const pappl_pr_options_t& options) {
  IppJob ipp;
  ipp.media = options.media.size_name;
  ipp.media_source = options.media.source;
  ipp.orientation = static_cast<int>(options.orientation_requested);
  ipp.copies = options.copies;
  // One-sided printing is what a printer does unasked: the duplex command
  // goes out only when the job or the printer's default asks for sides.
  if (papplJobGetAttribute(job, "sides") != nullptr || options.sides != PAPPL_SIDES_ONE_SIDED) {
    ipp.sides = sides_keyword(options.sides);
  }
  // PAPPL 1.3 takes one range at most.
  if (ipp_attribute_t* ranges = papplJobGetAttribute(job, "page-ranges")) {
    std::vector<IppRange> pages;
    for (int i = 0; i < ippGetCount(ranges); ++i) {
      int upper = 0;
      const int lower = ippGetRange(ranges, i, &upper);
      pages.push_back({lower, upper});
    }
    ipp.page_ranges = page_ranges_words(pages);
  }
  // PAPPL 1.3 hands over the job's own vendor values only; the printer's
  // defaults stand for the others.
  for (const VendorAttribute& vendor : vendor_attributes()) {
    const std::string name(vendor.name);
    const char* value = cupsGetOption(name.c_str(), options.num_vendor, options.vendor);
    ipp.vendor.emplace_back(name, value != nullptr ? std::string(value)
                                                   : vendor_default(papplJobGetPrinter(job), name));
  }
  return ipp;
}

void refuse(pappl_job_t* job, const std::string& message) {
  papplJobSetMessage(job, "%s", message.c_str());
  papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", message.c_str());
}

// The run's status of a job the printer reports cancelled at its panel: no
// run ends with it otherwise, so it is told from a cancel over IPP.
constexpr int kCancelledAtPrinter = -1;

// How the run of a text job goes inside the application. With the PJL
// setting the printer's own report ends the job: cancelled at its panel, the
// job ends canceled; silent, it ends aborted (its pages were never seen).
RunMode job_run_mode() {
  RunMode mode;
  mode.batch = true;
  mode.quiet = true;
  mode.printer_cancel_status = kCancelledAtPrinter;
  mode.silent_printer_status = exit_status::kRunError;
  return mode;
}

// The job's end from the run's status. PAPPL ends the job aborted when the
// filter returns false, canceled once the job was cancelled.
bool end_job(pappl_job_t* job, int status) {
  if (status == kCancelledAtPrinter) {
    papplJobSetReasons(job, PAPPL_JREASON_JOB_CANCELED_AT_DEVICE, PAPPL_JREASON_NONE);
    papplJobCancel(job);
    return true;
  }
  return status == exit_status::kPrinted || papplJobIsCanceled(job);
}

}  // namespace

bool print_text_job(pappl_job_t* job, pappl_device_t* device, void* data) {
  const auto& app = *static_cast<const Application*>(data);
  pappl_printer_t* printer = papplJobGetPrinter(job);
  const std::unique_ptr<pappl_pr_options_t, OptionsDeleter> options(
      papplJobCreatePrintOptions(job, INT_MAX, false));
  const JobWords words = job_setting_words(ipp_job(job, *options));
  if (words.refused) {
    refuse(job, "tolvern: " + *words.refused);
    return false;
  }
  const DeviceRoute route = printer_route(printer, app.output_folder);
  if (const auto* refused = std::get_if<RefusedDevice>(&route)) {
    refuse(job, "tolvern: " + refused->reason);
    return false;
  }
  std::optional<std::string> port_name;
  if (const auto* port = std::get_if<TolvernPort>(&route)) port_name = port->name;

  CommandLine line;
  line.batch = true;
  line.quiet = true;
  line.settings = words.words;
  line.file_to_print = papplJobGetFilename(job);
  // The job's name, not the spool file's, for the printer's panel.
  line.title = papplJobGetName(job);
  // A listing's header names the job's document and dates it when it came,
  // not by the spool file's name.
  line.document_name = papplJobGetName(job);
  line.document_time = std::chrono::system_clock::from_time_t(papplJobGetTimeCreated(job));
  line.printer_port = port_name.value_or(papplPrinterGetDeviceURI(printer));

  JobConsole console(job);
  WindowKit windows;
  JobPorts ports(job, port_name, device);
  SystemFileSystem files;
  int status = exit_status::kRunError;
  try {
    status =
        run_tolvern(line, app.defaults, Services{windows, console, ports, files}, job_run_mode());
  } catch (const std::exception& failure) {
    refuse(job, std::string("tolvern: ") + failure.what());
  } catch (...) {
    // Nothing may be thrown through PAPPL's callback.
    refuse(job, "tolvern: the job ended by a failure of its own");
  }
  record_printer_trouble(printer, console.reports(), status == exit_status::kPrinted);
  return end_job(job, status);
}

}  // namespace tolvern::printer_app
