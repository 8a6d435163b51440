/*
 * Describes the one PAPPL driver and carries its jobs to the printer. tolvern_driver checks the
 * device URI, fills in the driver data and attributes from the configuration and registers the
 * callbacks. A PCL document goes through print_pcl in a single call. A raster document goes
 * through five callbacks that share one JobOutput, kept as the job's data: start_raster_job stores
 * it, the page and line callbacks write to it, and end_raster_job takes it back and frees it.
 */
#include "printer_app/driver.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/unique_fd.h"
#include "printer_app/application.h"
#include "printer_app/device_uri.h"
#include "printer_app/ipp_settings.h"
#include "printer_app/job_output.h"
#include "printer_app/pcl_raster.h"

namespace tolvern::printer_app {
namespace {

constexpr int kDpi = 300;

template <std::size_t N>
void copy_text(char (&field)[N], std::string_view text) {
  // Longer text is cut to N - 1 bytes, which leaves room for the terminator; the source needs none
  // of its own.
  const std::size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// A PCL stream goes to the printer as it is.
bool print_pcl(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
  auto output = JobOutput::open(job, device, application_of(job));
  if (!output) return false;
  const UniqueFd file(::open(papplJobGetFilename(job), O_RDONLY | O_CLOEXEC));
  if (!file) {
    papplJobSetMessage(job, "tolvern: the job's document cannot be read");
    return false;
  }
  std::array<char, 65536> buffer;
  while (true) {
    const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
    // A signal that arrives before any byte was read is no failure of the document, so the read is
    // tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      papplJobSetMessage(job, "tolvern: the job's document cannot be read");
      return false;
    }
    if (got == 0) break;
    // Cancelling is noticed between chunks of at most 65536 bytes. It leaves the loop rather than
    // the function, so finish() still runs.
    if (papplJobIsCanceled(job)) break;
    if (!output->write(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
      return false;
    }
  }
  return output->finish();
}

// Raster documents: the port lives from the job's start to its end.
JobOutput* raster_output(pappl_job_t* job) {
  // Valid only between a successful start_raster_job and end_raster_job; outside that span the job
  // holds no output to use.
  return static_cast<JobOutput*>(papplJobGetData(job));
}

bool start_raster_job(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
  auto output = JobOutput::open(job, device, application_of(job));
  // When the opening bytes cannot be written, the output is still owned here and is freed on
  // return, and the job never gets a pointer to it.
  if (!output || !output->write(raster_job_start())) return false;
  // From here the job holds a bare pointer that nothing frees until end_raster_job takes it back.
  papplJobSetData(job, output.release());
  return true;
}

bool start_raster_page(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned) {
  // A size that the paper table does not know gets the code "2" rather than failing the page.
  const std::string code = page_size_code(options->media.size_name).value_or("2");
  return raster_output(job)->write(raster_page_start(code, kDpi));
}

bool write_raster_line(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned,
                       const unsigned char* line) {
  // The line pointer carries no length, so it comes from the page header: at one bit per pixel,
  // 2400 pixels make 300 bytes.
  return raster_output(job)->write(
      raster_row(std::span<const unsigned char>(line, options->header.cupsBytesPerLine)));
}

bool end_raster_page(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned) {
  return raster_output(job)->write(raster_page_end());
}

bool end_raster_job(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*) {
  // Owned again before anything is written, so the output is freed whether or not the writes
  // succeed; clearing the job's data keeps it from pointing at freed memory.
  std::unique_ptr<JobOutput> output(raster_output(job));
  papplJobSetData(job, nullptr);
  return output->write(raster_job_end()) && output->finish();
}

// Any other word, including an empty one when the configuration gave no match, means one-sided.
pappl_sides_t sides_value(std::string_view keyword) {
  if (keyword == "two-sided-long-edge") return PAPPL_SIDES_TWO_SIDED_LONG_EDGE;
  if (keyword == "two-sided-short-edge") return PAPPL_SIDES_TWO_SIDED_SHORT_EDGE;
  return PAPPL_SIDES_ONE_SIDED;
}

// Reads left_right and bottom_top for the default margins, so the caller must set both first.
void set_media(pappl_pr_driver_data_t& data, const PrinterDefaults& defaults) {
  data.num_media = 0;
  // The driver data keeps bare pointers to the names, so they must outlive this call; the paper
  // table is static for that reason.
  for (const PaperName& paper : paper_names()) data.media[data.num_media++] = paper.media.data();
  const std::string media =
      defaults.media.empty() ? std::string(paper_names().front().media) : defaults.media;
  pwg_media_t* size = pwgMediaForPWG(media.c_str());
  pappl_media_col_t& col = data.media_default;
  copy_text(col.size_name, media);
  // PWG sizes count hundredths of a millimetre, 2540 to the inch: a name without a known size gets
  // 8.5 by 11 inches (21590 / 2540 = 8.5).
  col.size_width = size != nullptr ? size->width : 21590;
  col.size_length = size != nullptr ? size->length : 27940;
  col.left_margin = col.right_margin = data.left_right;
  col.top_margin = col.bottom_margin = data.bottom_top;
  copy_text(col.source, defaults.media_source.empty() ? std::string_view(source_names().front())
                                                      : std::string_view(defaults.media_source));
  copy_text(col.type, "stationery");
  data.num_source = 0;
  for (std::string_view source : source_names()) {
    // Each source is reported as loaded with the default paper, so col must be complete before
    // this loop; only the source name differs. The index moves on with the last use, which keeps
    // both arrays in step.
    data.media_ready[data.num_source] = col;
    copy_text(data.media_ready[data.num_source].source, source);
    data.source[data.num_source++] = source.data();
  }
  data.num_type = 1;
  data.type[0] = "stationery";
}

void set_vendor_attributes(pappl_pr_driver_data_t& data, ipp_t* attrs,
                           const PrinterDefaults& defaults) {
  data.num_vendor = 0;
  for (const VendorAttribute& vendor : vendor_attributes()) {
    data.vendor[data.num_vendor++] = vendor.name.data();
    const std::string supported = std::string(vendor.name) + "-supported";
    const std::string default_name = std::string(vendor.name) + "-default";
    // end() here means the configuration gave no value: printer_defaults drops the empty ones.
    const auto value = std::ranges::find(defaults.vendor, std::string(vendor.name),
                                         &std::pair<std::string, std::string>::first);
    // Includes the configured value even when the menu lacks it, so the default is among the
    // supported ones: a cpi of 10.5 is added after "20".
    const std::vector<std::string> offered = offered_values(vendor, defaults);
    switch (vendor.syntax) {
      case VendorSyntax::Integers: {
        std::vector<int> values;
        values.reserve(offered.size());
        // std::stoi throws on a word that does not start with a number, so an Integers attribute
        // may list only words such as "6" and "8".
        for (const std::string& word : offered) values.push_back(std::stoi(word));
        ippAddIntegers(attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER, supported.c_str(),
                       static_cast<int>(values.size()), values.data());
        if (value != defaults.vendor.end()) {
          ippAddInteger(attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER, default_name.c_str(),
                        std::stoi(value->second));
        }
        break;
      }
      case VendorSyntax::Keywords: {
        // These pointers borrow from offered, which must stay unchanged until ippAddStrings has
        // read them.
        std::vector<const char*> values;
        values.reserve(offered.size());
        for (const std::string& word : offered) values.push_back(word.c_str());
        ippAddStrings(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, supported.c_str(),
                      static_cast<int>(values.size()), nullptr, values.data());
        if (value != defaults.vendor.end()) {
          ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, default_name.c_str(), nullptr,
                       value->second.c_str());
        }
        break;
      }
      case VendorSyntax::Text:
        // Free text has no list of supported values, and its default is added even when nothing is
        // configured, as an empty string.
        ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_TEXT, default_name.c_str(), nullptr,
                     value != defaults.vendor.end() ? value->second.c_str() : "");
        break;
    }
  }
}

}  // namespace

bool tolvern_driver(pappl_system_t* system, const char* driver_name, const char* device_uri,
                    const char*, pappl_pr_driver_data_t* driver_data, ipp_t** driver_attrs,
                    void* data) {
  auto& app = *static_cast<Application*>(data);
  if (std::strcmp(driver_name, kDriverName) != 0) return false;
  // A null URI is turned into empty text first, since a string_view cannot be made from a null
  // pointer.
  const DeviceRoute route =
      route_device(device_uri != nullptr ? device_uri : "", app.output_folder);
  if (const auto* refused = std::get_if<RefusedDevice>(&route)) {
    papplLog(system, PAPPL_LOGLEVEL_ERROR, "Device '%s' refused: %s", device_uri,
             refused->reason.c_str());
    return false;
  }
  pappl_pr_driver_data_t& d = *driver_data;
  // Only the address is kept, so the Application must outlive the printers that use this driver.
  d.extension = &app;
  copy_text(d.make_and_model, kDriverDescription);
  d.format = kPclFormat;
  d.printfile_cb = print_pcl;
  d.rstartjob_cb = start_raster_job;
  d.rstartpage_cb = start_raster_page;
  d.rwriteline_cb = write_raster_line;
  d.rendpage_cb = end_raster_page;
  d.rendjob_cb = end_raster_job;
  d.ppm = 10;
  d.kind = PAPPL_KIND_DOCUMENT | PAPPL_KIND_ENVELOPE;
  d.color_supported = PAPPL_COLOR_MODE_MONOCHROME;
  d.color_default = PAPPL_COLOR_MODE_MONOCHROME;
  d.raster_types = PAPPL_PWG_RASTER_TYPE_BLACK_1;
  // Forcing the type gives write_raster_line the same layout for every job, eight pixels to a
  // byte.
  d.force_raster_type = PAPPL_PWG_RASTER_TYPE_BLACK_1;
  d.num_resolution = 1;
  d.x_resolution[0] = d.y_resolution[0] = kDpi;
  d.x_default = d.y_default = kDpi;
  // A PCL printer reaches to about a sixth of an inch from each edge.
  d.left_right = 635;
  // Margins are in hundredths of a millimetre too: 423 / 2540 is about 0.167 inch, and the 635 at
  // the sides is 0.25 inch.
  d.bottom_top = 423;

  const PrinterDefaults defaults = printer_defaults(app.defaults.configuration.settings);
  // The cast holds because printer_defaults gives only 3 or 4, the IPP values for portrait and
  // landscape.
  d.orient_default = static_cast<ipp_orient_t>(defaults.orientation);
  d.duplex = PAPPL_DUPLEX_NORMAL;
  d.sides_supported =
      PAPPL_SIDES_ONE_SIDED | PAPPL_SIDES_TWO_SIDED_LONG_EDGE | PAPPL_SIDES_TWO_SIDED_SHORT_EDGE;
  d.sides_default = sides_value(defaults.sides);
  set_media(d, defaults);

  *driver_attrs = ippNew();
  set_vendor_attributes(d, *driver_attrs, defaults);
  // PAPPL 1.3 takes a job's page-ranges only where the printer says so.
  ippAddBoolean(*driver_attrs, IPP_TAG_PRINTER, "page-ranges-supported", 1);
  return true;
}

}  // namespace tolvern::printer_app
