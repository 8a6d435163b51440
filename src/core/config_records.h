#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvern {

// The two configuration records carried in the program image: a marker word
// followed by a value area of fixed width. An installation step rewrites the
// value areas in the binary (tolvern-setup); the program only reads them.
inline constexpr std::string_view kFontPathMarker = "FONT" "PATH";
inline constexpr std::size_t kFontPathArea = 64;
inline constexpr std::string_view kPortMarker = "COM" "PORT";
inline constexpr std::size_t kPortArea = 5;

struct ConfigRecords {
  std::string font_path_record;  // marker and value area, as in the binary
  std::string port_record;
};

// The records of this program image, read so the compiler cannot fold them.
ConfigRecords read_config_records();

// The font path: the value area up to its first blank; nothing when the
// value area holds no blank (the record cannot be cut).
std::optional<std::string> font_path_from(std::string_view font_path_record);

// The default port: the whole value area, blanks included.
std::string default_port_from(std::string_view port_record);

}  // namespace tolvern
