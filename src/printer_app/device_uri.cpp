/*
 * Decides from the text of a device URI, without opening anything, how a printer is reached or why
 * it is refused. The check for control bytes comes first and so covers every scheme. The prefix
 * then picks socket_route, file_route or PAPPL's own devices.
 */
#include "printer_app/device_uri.h"

#include <algorithm>

namespace tolvern::printer_app {
namespace {

constexpr std::string_view kSocket = "socket://";
constexpr std::string_view kFile = "file://";

bool has_control_byte(std::string_view text) {
  return std::ranges::any_of(text, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

// HOST[:PORT] up to the path or query a discovered printer's URI may carry.
DeviceRoute socket_route(std::string_view uri) {
  std::string_view address = uri.substr(kSocket.size());
  // With none of these marks, find_first_of gives npos and substr keeps the whole text;
  // "host:9100/ipp?x=1" becomes "host:9100".
  address = address.substr(0, address.find_first_of("/?#"));
  if (address.empty() || address.front() == ':') {
    return RefusedDevice{"a socket device names a host: socket://HOST[:PORT]"};
  }
  return TolvernPort{std::string(kSocket) + std::string(address)};
}

RefusedDevice file_refusal(std::string_view output_folder) {
  return RefusedDevice{"a file device names a file in " + std::string(output_folder) + ": file://" +
                       std::string(output_folder) + "/NAME"};
}

DeviceRoute file_route(std::string_view uri, std::string_view output_folder) {
  if (!uri.starts_with(kFile)) return file_refusal(output_folder);
  const std::string_view path = uri.substr(kFile.size());
  // The closing "/" belongs to the comparison: without it the folder "/out" would also match
  // "/outside/name".
  const std::string prefix = std::string(output_folder) + "/";
  if (!path.starts_with(prefix)) return file_refusal(output_folder);
  const std::string_view name = path.substr(prefix.size());
  // One plain name: no folder below, no way up, nothing a URI would decode.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/%?#") != std::string_view::npos) {
    return file_refusal(output_folder);
  }
  return TolvernPort{std::string(path)};
}

}  // namespace

DeviceRoute route_device(std::string_view uri, std::string_view output_folder) {
  if (has_control_byte(uri)) return RefusedDevice{"a device URI holds no control characters"};
  if (uri.starts_with(kSocket)) return socket_route(uri);
  // Tested without the slashes, so that a short form such as "file:/name" is refused by file_route
  // instead of passing on to PAPPL.
  if (uri.starts_with("file:")) return file_route(uri, output_folder);
  return PapplDevice{};
}

}  // namespace tolvern::printer_app
