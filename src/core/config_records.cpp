#include "core/config_records.h"

#include <cstddef>

namespace tolvern {
namespace {

// Kept in the image even though nothing refers to them by name but the
// reader below; the markers are split in the source so that these arrays are
// the only place the whole marker words appear in the binary.
[[gnu::used]] const char kFontPathRecord[] =
    "FONT"
    "PATH"
    "                                                                ";
[[gnu::used]] const char kPortRecord[] =
    "COM"
    "PORT"
    "LPT1:";

static_assert(sizeof(kFontPathRecord) - 1 == kFontPathMarker.size() + kFontPathArea);
static_assert(sizeof(kPortRecord) - 1 == kPortMarker.size() + kPortArea);

std::string read_volatile(const volatile char* bytes, std::size_t size) {
  std::string out(size, ' ');
  for (std::size_t i = 0; i < size; ++i) out[i] = bytes[i];
  return out;
}

}  // namespace

ConfigRecords read_config_records() {
  return {read_volatile(kFontPathRecord, sizeof(kFontPathRecord) - 1),
          read_volatile(kPortRecord, sizeof(kPortRecord) - 1)};
}

std::optional<std::string> font_path_from(std::string_view font_path_record) {
  const std::string_view area = font_path_record.substr(kFontPathMarker.size());
  const auto blank = area.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  return std::string(area.substr(0, blank));
}

std::string default_port_from(std::string_view port_record) {
  return std::string(port_record.substr(kPortMarker.size()));
}

}  // namespace tolvern
