#include "printer_app/pcl_raster.h"

namespace tolvern::printer_app {
namespace {

constexpr std::string_view kReset =
    "\x1b"
    "E";

}  // namespace

std::string raster_job_start() {
  return std::string(kReset);
}

std::string raster_page_start(std::string_view page_size_code, int dpi) {
  const std::string resolution = std::to_string(dpi);
  return "\x1b&l" + std::string(page_size_code) + "a0o0E" +  // size, portrait, no top margin
         "\x1b*t" + resolution + "R" +                       // raster resolution
         "\x1b*p0x0Y" +                                      // top left of the logical page
         "\x1b*r0F" +                                        // rows follow the page's orientation
         "\x1b*r0A";                                         // start at the left edge
}

std::string raster_row(std::span<const unsigned char> row) {
  const std::size_t skip = kLeftSkipPixels / 8;
  std::span<const unsigned char> bits = row.size() > skip ? row.subspan(skip) : row.first(0);
  while (!bits.empty() && bits.back() == 0) bits = bits.first(bits.size() - 1);
  std::string command = "\x1b*b" + std::to_string(bits.size()) + "W";
  command.append(reinterpret_cast<const char*>(bits.data()), bits.size());
  return command;
}

std::string raster_page_end() {
  return "\x1b*rC\f";
}

std::string raster_job_end() {
  return std::string(kReset);
}

}  // namespace tolvern::printer_app
