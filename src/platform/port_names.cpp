/*
 * Turns the text of a port name into a PortTarget, which says how the port is to be opened without
 * opening it. resolve_port_name tries the possible forms in a fixed order and the first match
 * wins: device words, serial lines, network schemes, then a plain path. Failure is reported as a
 * target of kind Unavailable with its reason in detail, not as an exception thrown here. The file
 * system is consulted only for parallel ports, through the context's exists function, so a caller
 * can substitute its own answer. describe_port and port_name_error both work from the resolved
 * target.
 */
#include "platform/port_names.h"

#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <optional>

#include "base/ascii.h"
#include "base/system_names.h"
#include "platform/socket_port.h"

namespace tolvern {
namespace {

// Only text is folded to lower case, so prefix must already be given in lower case or it can't
// match.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (ascii_lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool equals_nocase(std::string_view text, std::string_view word) {
  return text.size() == word.size() && starts_with_nocase(text, word);
}

// "LPT1" or "LPT1:" for the device word "lpt1".
bool is_device_word(std::string_view name, std::string_view word) {
  // One colon at most is dropped: "lpt1:" matches "lpt1", "lpt1::" does not.
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  return equals_nocase(name, word);
}

// The digit 1 to 4 of a name such as "lpt3" or "com2:" with the given prefix.
std::optional<int> device_number(std::string_view name, std::string_view prefix) {
  for (int n = 1; n <= 4; ++n) {
    if (is_device_word(name, std::string(prefix) + static_cast<char>('0' + n))) return n;
  }
  return std::nullopt;
}

PortTarget device(std::string path) {
  PortTarget target;
  target.kind = PortKind::Device;
  target.path = std::move(path);
  return target;
}

PortTarget unavailable(std::string detail) {
  PortTarget target;
  target.kind = PortKind::Unavailable;
  target.detail = std::move(detail);
  return target;
}

// DOS counts ports from 1 and the device nodes from 0, so LPT1 looks for /dev/usb/lp0, then
// /dev/lp0. The USB node wins when both exist.
PortTarget parallel_port(int n, const PortNameContext& context) {
  const std::string index = std::to_string(n - 1);
  const std::array<std::string, 2> candidates = {"/dev/usb/lp" + index, "/dev/lp" + index};
  for (const std::string& path : candidates) {
    if (context.exists(path)) return device(path);
  }
  // Often the built-in default on a machine with no printer at these
  // ports: the words say how to name one.
  return unavailable("LPT" + std::to_string(n) + ": neither " + candidates[0] + " nor " +
                     candidates[1] + " exists; name the printer: tolvern FILE " +
                     "socket://HOST:9100, tolvern -d QUEUE FILE, or tolvern-setup --port NAME");
}

// "COM1", "COM1:" and "COM1:19200,N,8,1".
std::optional<PortTarget> serial_port(std::string_view name) {
  // The length test also makes name[3] below a valid read.
  if (name.size() < 4 || !starts_with_nocase(name, "com")) return std::nullopt;
  const char digit = name[3];
  if (digit < '1' || digit > '4') return std::nullopt;
  std::string_view rest = name.substr(4);
  // Only a colon may follow the digit, so "com10" is no serial port here and ends up as a path.
  if (!rest.empty() && rest.front() != ':') return std::nullopt;
  if (!rest.empty()) rest.remove_prefix(1);
  // "COM2:19200,N,8,1" gives /dev/ttyS1 with the settings "19200,N,8,1". Neither the device nor
  // the settings are checked at this point.
  PortTarget target = device("/dev/ttyS" + std::to_string(digit - '1'));
  target.serial = true;
  target.settings = std::string(rest);
  return target;
}

std::optional<PortTarget> network_port(std::string_view name) {
  const auto target = [&](PortKind kind, std::string_view address) {
    PortTarget result;
    result.kind = kind;
    result.address = system_text(address);
    return result;
  };
  // 9 and 5 are the lengths of the prefixes just matched. An IPP name keeps its scheme, because
  // its address is the whole URI.
  if (starts_with_nocase(name, "socket://")) return target(PortKind::Socket, name.substr(9));
  if (starts_with_nocase(name, "cups:")) return target(PortKind::Cups, name.substr(5));
  if (starts_with_nocase(name, "ipp://") || starts_with_nocase(name, "ipps://")) {
    return target(PortKind::Ipp, name);
  }
  return std::nullopt;
}

bool path_exists(const std::string& path) {
  struct stat info {};
  // stat follows links, so a dangling link counts as missing, as does a path that can't be
  // examined for any other reason.
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

PortTarget resolve_port_name(std::string_view name) {
  return resolve_port_name(name, PortNameContext{path_exists});
}

PortTarget resolve_port_name(std::string_view name, const PortNameContext& context) {
  // Only spaces are trimmed, and only at the end; a name made of nothing but spaces becomes empty
  // and is refused below.
  const auto last = name.find_last_not_of(' ');
  name = last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);

  if (name.empty()) return unavailable("no port name");
  if (const auto n = device_number(name, "lpt")) return parallel_port(*n, context);
  if (is_device_word(name, "prn")) return parallel_port(1, context);
  if (is_device_word(name, "nul")) return device("/dev/null");
  if (auto serial = serial_port(name)) return *std::move(serial);
  if (auto network = network_port(name)) return *std::move(network);
  // This must come after the device and network forms, since "LPT1:", "COM1:" and "cups:" also end
  // in a colon. What is left, such as "C:" or "LPT5:", is refused rather than taken as a file
  // name.
  if (!name.empty() && name.back() == ':') {
    return unavailable(std::string(name) + " names no device");
  }
  // The kind stays at its default, Path. Whether anything exists there is not looked at.
  PortTarget target;
  target.path = system_name(name);
  return target;
}

std::string describe_port(const PortTarget& target) {
  std::string words;
  switch (target.kind) {
    case PortKind::Path:
      return words + "the file " + target.path;
    case PortKind::Device:
      words += target.serial ? "the serial line " : "the device ";
      words += target.path;
      if (target.serial && !target.settings.empty()) words += " at " + target.settings;
      return words;
    case PortKind::Socket:
      return words + "the raw TCP printer " + target.address;
    case PortKind::Cups:
      return words + (target.address.empty() ? std::string("the default CUPS destination")
                                             : "the CUPS queue " + target.address);
    case PortKind::Ipp:
      return words + "the IPP printer " + target.address;
    case PortKind::Unavailable:
      break;
  }
  return words + "unavailable: " + target.detail;
}

std::optional<std::string> port_name_error(std::string_view name) {
  const PortTarget target =
      resolve_port_name(name, PortNameContext{[](const std::string&) { return false; }});
  if (target.kind != PortKind::Socket) return std::nullopt;
  if (auto error = socket_options_error(target.address)) {
    return "socket://" + target.address + ": " + *error;
  }
  return std::nullopt;
}

}  // namespace tolvern
