/*
 * Reads the SPEED,PARITY,DATA,STOP text of a serial line into LineSettings. The text is split at
 * its commas, and each field that is not empty is checked and then replaces one default, from left
 * to right, until the first bad field ends the reading with a problem in words.
 * parse_line_settings reports that problem in its result, and require_line_settings turns it into
 * a SystemFailure for callers that cannot go on without valid settings.
 */
#include "platform/serial_settings.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "platform/error_numbers.h"
#include "platform/system_failure.h"

namespace tolvern {
namespace {

// Pairs a rate as the user writes it with the termios constant for it, because the constant need
// not equal the number.
struct Speed {
  unsigned baud;
  speed_t value;
};

constexpr std::array kSpeeds{
    Speed{50, B50},           Speed{75, B75},           Speed{110, B110},
    Speed{134, B134},         Speed{150, B150},         Speed{200, B200},
    Speed{300, B300},         Speed{600, B600},         Speed{1200, B1200},
    Speed{1800, B1800},       Speed{2400, B2400},       Speed{4800, B4800},
    Speed{9600, B9600},       Speed{19200, B19200},     Speed{38400, B38400},
    Speed{57600, B57600},     Speed{115200, B115200},   Speed{230400, B230400},
    Speed{460800, B460800},   Speed{500000, B500000},   Speed{576000, B576000},
    Speed{921600, B921600},   Speed{1000000, B1000000}, Speed{1152000, B1152000},
    Speed{1500000, B1500000}, Speed{2000000, B2000000}, Speed{2500000, B2500000},
    Speed{3000000, B3000000}, Speed{3500000, B3500000}, Speed{4000000, B4000000},
};

// The DOS MODE command named a speed by its first two digits.
constexpr std::array<std::pair<unsigned, unsigned>, 9> kModeSpeeds{{
    {11, 110},
    {15, 150},
    {30, 300},
    {60, 600},
    {12, 1200},
    {24, 2400},
    {48, 4800},
    {96, 9600},
    {19, 19200},
}};

std::string_view trimmed(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

// Gives at least one field, and a trailing comma adds an empty one: "9600,N," yields "9600", "N"
// and "". The fields are views into the text, so it must outlive them.
std::vector<std::string_view> fields_of(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const auto comma = text.find(',');
    fields.push_back(trimmed(text.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

// The whole field must be digits: from_chars fails on an empty field, a sign or a value too large
// for unsigned, and the end test turns down leftovers such as "9600x".
std::optional<unsigned> decimal(std::string_view field) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
  return value;
}

std::optional<speed_t> speed_of(std::string_view field) {
  const auto number = decimal(field);
  if (!number) return std::nullopt;
  unsigned baud = *number;
  // The loop may run on after a match because no full speed is itself an abbreviation: "19"
  // becomes 19200, which matches no later entry. The abbreviations are not baud rates in kSpeeds
  // either, so none hides a real speed.
  for (const auto& [abbreviation, full] : kModeSpeeds) {
    if (baud == abbreviation) baud = full;
  }
  for (const Speed& speed : kSpeeds) {
    if (speed.baud == baud) return speed.value;
  }
  return std::nullopt;
}

// Hands back the letter in upper case, so "e" and "E" give the same setting.
std::optional<char> parity_of(std::string_view field) {
  if (field.size() != 1) return std::nullopt;
  const char letter = ascii_upper(field[0]);
  for (const char known : {'N', 'E', 'O', 'M', 'S'}) {
    if (letter == known) return letter;
  }
  return std::nullopt;
}

std::string quoted(std::string_view field) {
  return "\"" + std::string(field) + "\"";
}

}  // namespace

LineSettingsText parse_line_settings(std::string_view text) {
  LineSettingsText result;
  if (trimmed(text).empty()) return result;
  const std::vector<std::string_view> fields = fields_of(text);
  // Commas decide the count, so "9600,N,8,1," has five fields and is refused although the last is
  // empty.
  if (fields.size() > 4) {
    result.problem = "more than four fields";
    return result;
  }
  // Fields are written straight into the result, so after "19200,X" the speed is already set. The
  // settings count only when understood() is true.
  LineSettings& settings = result.settings;
  // A field left off the end reads as empty, just like one left blank between commas, and so keeps
  // its default.
  const auto field = [&](std::size_t index) {
    return index < fields.size() ? fields[index] : std::string_view{};
  };
  if (const auto speed = field(0); !speed.empty()) {
    const auto value = speed_of(speed);
    if (!value) {
      result.problem = "the speed " + quoted(speed) + " is no baud rate";
      return result;
    }
    settings.speed = *value;
  }
  if (const auto parity = field(1); !parity.empty()) {
    const auto value = parity_of(parity);
    if (!value) {
      result.problem = "the parity " + quoted(parity) + " is none of N, E, O, M, S";
      return result;
    }
    settings.parity = *value;
  }
  if (const auto data = field(2); !data.empty()) {
    const auto value = decimal(data);
    // The test for a missing value comes first, as the comparisons after it read the number.
    if (!value || *value < 5 || *value > 8) {
      result.problem = "the data bits " + quoted(data) + " are not 5 to 8";
      return result;
    }
    settings.data_bits = static_cast<int>(*value);
  }
  if (const auto stop = field(3); !stop.empty()) {
    const auto value = decimal(stop);
    if (!value || (*value != 1 && *value != 2)) {
      result.problem = "the stop bits " + quoted(stop) + " are not 1 or 2";
      return result;
    }
    settings.stop_bits = static_cast<int>(*value);
  }
  return result;
}

// For "9600,X" the detail holds the line's name, the quoted text, the complaint about parity "X"
// and a sample of the right form.
LineSettings require_line_settings(std::string_view text, std::string_view name) {
  LineSettingsText parsed = parse_line_settings(text);
  if (parsed.understood()) return parsed.settings;
  std::string detail(name);
  detail += ": line settings " + quoted(text) + " not understood: " + parsed.problem;
  detail += " (give SPEED,PARITY,DATA,STOP, such as 19200,N,8,1)";
  throw SystemFailure{error_number::kDeviceUnavailable, 0, std::move(detail)};
}

}  // namespace tolvern
