/*
 * Edits two fixed-width value areas inside a program image held in memory. Each area is found by
 * the marker in front of it, its new content is built to exactly the area's width, and the old
 * bytes are overwritten, so the image keeps its size and nothing else moves. The offsets from
 * find_records hold only for the image that was searched.
 */
#include "record_editor.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/system_names.h"
#include "core/config_records.h"
#include "elf_image.h"

namespace tolvern::setup {
namespace {

struct RecordKind {
  std::string_view marker;
  std::size_t area;
  std::string_view name;  // for messages: the marker words never appear in them
};

constexpr RecordKind kFontPath{kFontPathMarker, kFontPathArea, "font path"};
constexpr RecordKind kPort{kPortMarker, kPortArea, "port"};

bool is_control(char c) {
  // A plain char may be signed: byte 0xE4 is 228 here, but as a negative number it would count as
  // below 32.
  const auto byte = static_cast<std::uint8_t>(c);
  return byte < 32 || byte == 127;
}

std::string not_tolvern(std::string_view how_many, const RecordKind& kind,
                        std::string_view record) {
  return std::string(how_many) + " " + std::string(kind.name) + " " + std::string(record) +
         ": this is not a tolvern binary, or it is damaged";
}

// Only the loaded parts of a program hold the records it reads; a copy in
// its debugging information is no record.
std::vector<ByteRange> searched_ranges(std::string_view image) {
  return loaded_ranges(image).value_or(std::vector<ByteRange>{{0, image.size()}});
}

std::size_t find_record(std::string_view image, const RecordKind& kind) {
  std::optional<std::size_t> found;
  for (const ByteRange& range : searched_ranges(image)) {
    const std::string_view part = image.substr(range.offset, range.size);
    // The search resumes one byte after each match, so a marker that starts inside a rejected
    // stretch is still found.
    for (auto at = part.find(kind.marker); at != std::string_view::npos;
         at = part.find(kind.marker, at + 1)) {
      const std::size_t area = at + kind.marker.size();
      // The length is tested first because substr shortens its result at the end of a range, and a
      // cut-off area could then pass as whole. The subtraction cannot wrap, since the marker lies
      // inside `part`.
      if (part.size() - area < kind.area || holds_control(part.substr(area, kind.area))) continue;
      if (found) throw Refused(not_tolvern("several", kind, "records"));
      // `area` counts from the start of the range. In a range at offset 4096, an 8-byte marker
      // found at 10 gives 4096 + 18 = 4114 in the image.
      found = range.offset + area;
    }
  }
  if (!found) throw Refused(not_tolvern("no", kind, "record"));
  return *found;
}

// resize would also cut a longer value without a word, so callers check the length first.
std::string padded(std::string_view value, std::size_t width) {
  std::string area(value);
  area.resize(width, ' ');
  return area;
}

std::string shown(std::string_view bytes, bool utf8) {
  return display_bytes(bytes, utf8);
}

}  // namespace

bool holds_control(std::string_view text) {
  return std::ranges::any_of(text, is_control);
}

RecordPlaces find_records(std::string_view image) {
  return {find_record(image, kFontPath), find_record(image, kPort)};
}

RecordAreas read_areas(std::string_view image, const RecordPlaces& places) {
  return {std::string(image.substr(places.font_path_area, kFontPathArea)),
          std::string(image.substr(places.port_area, kPortArea))};
}

std::string font_path_area_for(std::string_view directory) {
  if (directory.find(' ') != std::string_view::npos) {
    throw Refused("the font path must not hold a blank: the program would cut it there");
  }
  if (holds_control(directory)) {
    throw Refused("the font path must not hold control characters");
  }
  std::string path(directory);
  // The program puts the path in front of each font name as it stands; a
  // backslash is a separator too.
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  // The program takes the path up to the first blank, so one must be left.
  const std::size_t most = kFontPathArea - 1;
  // The closing slash is already counted. In a 64-byte area, 62 characters without a slash become
  // 63 and fit, while 63 become 64 and are refused.
  if (path.size() > most) {
    throw Refused("the font path is " + std::to_string(path.size()) +
                  " characters long with its closing \"/\"; at most " + std::to_string(most) +
                  " fit");
  }
  return padded(path, kFontPathArea);
}

std::string port_area_for(std::string_view name) {
  // The search finds nothing in "" and in a name made only of blanks, so both are refused here.
  if (name.find_first_not_of(' ') == std::string_view::npos) {
    throw Refused("the port name is empty");
  }
  if (holds_control(name)) throw Refused("the port name must not hold control characters");
  // Unlike the font path, a port name may fill its area and leave no blank: `COM2:` takes all 5
  // bytes.
  if (name.size() > kPortArea) {
    throw Refused("the port name is " + std::to_string(name.size()) + " characters long; at most " +
                  std::to_string(kPortArea) + " fit");
  }
  return padded(name, kPortArea);
}

std::string with_changes(std::string image, const RecordChanges& changes) {
  // Runs even when no change is asked for, so an image without its records is refused in that case
  // too.
  const RecordPlaces places = find_records(image);
  const std::optional<std::string> font_path =
      changes.font_path ? std::optional(font_path_area_for(*changes.font_path)) : std::nullopt;
  const std::optional<std::string> port =
      changes.port ? std::optional(port_area_for(*changes.port)) : std::nullopt;
  // Both areas were built above, where a bad value throws. The replacement is as long as what it
  // replaces, so the port's offset still holds afterwards.
  if (font_path) image.replace(places.font_path_area, kFontPathArea, *font_path);
  if (port) image.replace(places.port_area, kPortArea, *port);
  return image;
}

std::string show_text(const RecordAreas& areas, bool utf8) {
  std::string text = "font path: ";
  const auto blank = areas.font_path.find(' ');
  if (blank == std::string::npos) {
    text += "(damaged: no blank in the record, the program will not start)";
  } else if (blank == 0) {
    text += "(empty: fonts are looked up in the current directory)";
  } else {
    text += shown(areas.font_path.substr(0, blank), utf8);
  }
  // The padding is kept inside the quotes, so LPT2 in its 5-byte area shows as "LPT2 ".
  text += "\nport: \"" + shown(areas.port, utf8) + "\"\n";
  return text;
}

}  // namespace tolvern::setup
