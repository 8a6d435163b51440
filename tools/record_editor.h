#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvern::setup {

// A request the tool turns down: a value that does not fit, or a binary that
// is not a tolvern binary. The message is meant for the user as it stands.
class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether the text holds a control character (below 32, or 127): no value
// written by the tool may.
bool holds_control(std::string_view text);

// Where the value areas of the two configuration records start in a binary.
struct RecordPlaces {
  std::size_t font_path_area = 0;
  std::size_t port_area = 0;
};

// The value areas as they stand in a binary (code page 437 bytes).
struct RecordAreas {
  std::string font_path;  // 64 bytes
  std::string port;       // 5 bytes
};

// New values asked for; nothing means the record keeps its value.
struct RecordChanges {
  std::optional<std::string> font_path = std::nullopt;
  std::optional<std::string> port = std::nullopt;
};

// Finds each record by its marker word: exactly one occurrence of the marker
// followed by a whole value area of printable bytes, in the loaded parts of
// an ELF file (anywhere in other bytes). A marker word elsewhere (followed by
// a NUL, say) is no record. Refuses none and several.
RecordPlaces find_records(std::string_view image);

RecordAreas read_areas(std::string_view image, const RecordPlaces& places);

// The font path value area for a directory: the closing "/" added when it
// lacks one, padded with blanks to the area's width. Refuses a path with a
// blank or a control character, and one that leaves no blank in the area.
std::string font_path_area_for(std::string_view directory);

// The port value area for a name: padded with blanks to the area's width.
// Refuses an empty name, a control character, and a name that is too long.
std::string port_area_for(std::string_view name);

// The image with the changed value areas written over the old ones. Every
// value is checked before anything is written, so a refusal leaves nothing
// half done.
std::string with_changes(std::string image, const RecordChanges& changes);

// The two values as the program takes them, one line each: the font path up
// to its first blank, the port quoted so that its blanks show. Bytes above
// 127 are shown as UTF-8 when `utf8` is set.
std::string show_text(const RecordAreas& areas, bool utf8);

}  // namespace tolvern::setup
