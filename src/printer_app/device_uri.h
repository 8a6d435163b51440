#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tolvern::printer_app {

// How the application reaches a printer's device.
//  - socket://HOST[:PORT]: through Tolvern's own network port, so a printer
//    that refuses the connection fails the job (the next job tries again)
//    instead of holding the queue;
//  - file:///FOLDER/NAME: a file in the application's own output folder,
//    nowhere else, so a job sent from afar can never write another file;
//  - anything else (usb://...): through PAPPL's device layer.
struct TolvernPort {
  std::string name;  // the port name as tolvern takes it: "socket://host:9100", a path
};
struct PapplDevice {};
struct RefusedDevice {
  std::string reason;
};
using DeviceRoute = std::variant<TolvernPort, PapplDevice, RefusedDevice>;

// `output_folder` is an absolute path without a trailing "/".
DeviceRoute route_device(std::string_view uri, std::string_view output_folder);

}  // namespace tolvern::printer_app
