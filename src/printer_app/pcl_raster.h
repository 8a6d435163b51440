#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tolvern::printer_app {

// PCL 5 raster graphics for documents that arrive as pictures of pages
// (what a print server sends an IPP Everywhere printer for a PDF): one bit
// a pixel, 1 black, at the printer's resolution.
//
// The picture covers the whole sheet while PCL's logical page starts a
// quarter inch in from the left edge, so each row drops the bytes of its
// first `kLeftSkipPixels`: the part of the sheet no printer reaches.
inline constexpr std::size_t kLeftSkipPixels = 72;

std::string raster_job_start();
// The page: its size (a PCL page-size code: "26"), portrait, no top
// margin, raster at `dpi` from the top left corner.
std::string raster_page_start(std::string_view page_size_code, int dpi);
// One row of the picture; trailing white bytes are not sent.
std::string raster_row(std::span<const unsigned char> row);
std::string raster_page_end();
std::string raster_job_end();

}  // namespace tolvern::printer_app
