#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvern {

// What a port name stands for.
enum class PortKind {
  Path,         // a path: what is there decides how it is opened
  Device,       // a DOS device name mapped to a device; never created
  Socket,       // socket://HOST[:PORT], raw TCP
  Cups,         // cups: or cups:NAME, a print queue
  Ipp,          // ipp://... or ipps://..., an IPP printer
  Unavailable,  // names no device here (a drive such as "C:", a missing LPT)
};

struct PortTarget {
  PortKind kind = PortKind::Path;
  std::string path;      // Path, Device: the system path
  bool serial = false;   // Device: a COM port, a serial line
  std::string settings;  // serial: the text after the colon ("19200,N,8,1"), may be empty
  std::string address;   // Socket: "HOST[:PORT]"; Cups: the queue, "" for the default; Ipp: the URI
  std::string detail;    // Unavailable: why
};

// What a resolved name stands for, in words for --verbose: "the device
// /dev/usb/lp0".
std::string describe_port(const PortTarget& target);

// How names are looked at: whether a device path exists (LPT1 takes the
// first of its devices that does).
struct PortNameContext {
  std::function<bool(const std::string& path)> exists;
};

// The port name as the job settings hold it, resolved. Trailing blanks are
// dropped first; device names and schemes are case-insensitive, device names
// with or without their colon.
PortTarget resolve_port_name(std::string_view name);
PortTarget resolve_port_name(std::string_view name, const PortNameContext& context);

// What is wrong with a port name that can be told before anything is opened
// (a socket URI's options: "socket://p?contimeout=abc: invalid value 'abc'
// for contimeout (...)"), or nothing.
std::optional<std::string> port_name_error(std::string_view name);

}  // namespace tolvern
