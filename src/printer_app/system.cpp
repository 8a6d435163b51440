#include "printer_app/system.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "printer_app/application.h"
#include "printer_app/document_format.h"
#include "printer_app/driver.h"
#include "printer_app/text_job.h"

// PAPPL 1.3's makers of its built-in device schemes: exported, not declared
// in its public headers; weak, so a PAPPL without them still links.
extern "C" void _papplDeviceAddNetworkSchemes() __attribute__((weak));  // NOLINT
extern "C" void _papplDeviceAddUSBScheme() __attribute__((weak));       // NOLINT

namespace tolvern::printer_app {
namespace {

constexpr const char* kAppName = "tolvern-printer-app";

std::string option(const char* name, int count, cups_option_t* options, std::string fallback) {
  const char* value = cupsGetOption(name, count, options);
  return value != nullptr && *value != '\0' ? std::string(value) : std::move(fallback);
}

std::string default_state_folder() {
  if (const char* service = std::getenv("STATE_DIRECTORY"); service != nullptr && *service) {
    return service;
  }
  if (::getuid() == 0) return std::string("/var/lib/") + kAppName;
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && *xdg == '/') {
    return std::string(xdg) + "/" + kAppName;
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "/tmp") + "/.local/state/" + kAppName;
}

bool make_folder(const std::string& path, mode_t mode) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0755);
  }
  if (::mkdir(path.c_str(), mode) == 0) return true;
  struct stat info {};
  return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

pappl_loglevel_t log_level(const std::string& name) {
  if (name == "debug") return PAPPL_LOGLEVEL_DEBUG;
  if (name == "warn") return PAPPL_LOGLEVEL_WARN;
  if (name == "error") return PAPPL_LOGLEVEL_ERROR;
  if (name == "fatal") return PAPPL_LOGLEVEL_FATAL;
  return PAPPL_LOGLEVEL_INFO;
}

// Remote changes need an authenticated member of this group; without the
// usual print administrators' group, only root's members.
std::string admin_group(int count, cups_option_t* options) {
  return option("admin-group", count, options,
                ::getgrnam("lpadmin") != nullptr ? "lpadmin" : "root");
}

// socket:// and file:// devices are reached through Tolvern's own ports,
// opened by each job (see device_uri.h); PAPPL's device only stands for
// them, so opening it never waits on the printer.
bool open_standing_device(pappl_device_t*, const char*, const char*) {
  return true;
}
void close_standing_device(pappl_device_t*) {}
ssize_t read_standing_device(pappl_device_t*, void*, std::size_t) {
  return 0;
}
ssize_t write_standing_device(pappl_device_t* device, const void*, std::size_t) {
  papplDeviceError(device, "the job writes through its own port");
  return -1;
}

void add_device_schemes() {
  // PAPPL 1.3 keeps the first scheme of a name and makes its own ones only
  // when none is there yet, so ours go first, then the network and USB
  // schemes of PAPPL's (its socket:// is refused as a second one).
  papplDeviceAddScheme("socket", PAPPL_DEVTYPE_SOCKET, nullptr, open_standing_device,
                       close_standing_device, read_standing_device, write_standing_device, nullptr,
                       nullptr);
  papplDeviceAddScheme("file", PAPPL_DEVTYPE_FILE, nullptr, open_standing_device,
                       close_standing_device, read_standing_device, write_standing_device, nullptr,
                       nullptr);
  if (_papplDeviceAddNetworkSchemes != nullptr) _papplDeviceAddNetworkSchemes();
  if (_papplDeviceAddUSBScheme != nullptr) _papplDeviceAddUSBScheme();
}

// The web page's words for the vendor attributes and their values.
constexpr const char* kStrings =
    "\"lpi\" = \"Lines per inch\";\n"
    "\"cpi\" = \"Characters per inch\";\n"
    "\"encoding\" = \"Text encoding\";\n"
    "\"encoding.auto\" = \"UTF-8 where valid, else as it is\";\n"
    "\"encoding.utf-8\" = \"UTF-8\";\n"
    "\"encoding.raw\" = \"Byte for byte\";\n"
    "\"symbol-sets\" = \"Symbol sets\";\n"
    "\"pjl\" = \"PJL job and the printer's report\";\n"
    "\"pjl.off\" = \"Off\";\n"
    "\"pjl.on\" = \"On\";\n"
    "\"header\" = \"Page headers (name, date, page N of M)\";\n"
    "\"header.off\" = \"Off\";\n"
    "\"header.on\" = \"On\";\n"
    "\"line-numbers\" = \"Line numbers\";\n"
    "\"line-numbers.off\" = \"Off\";\n"
    "\"line-numbers.on\" = \"On\";\n"
    "\"number-up\" = \"Pages on a sheet\";\n"
    "\"wrap\" = \"Long lines\";\n"
    "\"wrap.off\" = \"Cut at the margin\";\n"
    "\"wrap.on\" = \"Wrapped at a blank\";\n"
    "\"media-source.current\" = \"Current\";\n"
    "\"media-source.upper\" = \"Upper tray\";\n";

const char* document_format(const unsigned char* header, std::size_t size, void*) {
  const auto format = sniffed_format(std::span<const unsigned char>(header, size));
  return format ? format->data() : nullptr;
}

bool save_state(pappl_system_t* system, void* file) {
  return papplSystemSaveState(system, static_cast<const char*>(file));
}

}  // namespace

pappl_system_t* make_system(int num_options, cups_option_t* options, void* data) {
  auto& app = *static_cast<Application*>(data);
  app.state_folder = option("state-directory", num_options, options, default_state_folder());
  app.output_folder = app.state_folder + "/output";
  app.state_file = app.state_folder + "/" + kAppName + ".state";
  const std::string spool = app.state_folder + "/spool";
  if (!make_folder(app.state_folder, 0700) || !make_folder(spool, 0700) ||
      !make_folder(app.output_folder, 0750)) {
    std::fprintf(stderr, "%s: cannot make the state folder %s\n", kAppName,
                 app.state_folder.c_str());
    return nullptr;
  }
  const std::string log_file = option("log-file", num_options, options, "-");
  const std::string listen = option("listen-hostname", num_options, options, "localhost");
  // PAPPL lets a client on this machine change things freely only while it
  // has no authentication service; with one, every client but the domain
  // socket's must log in. So the service is used once others can connect.
  const std::string auth =
      option("auth-service", num_options, options, listen == "localhost" ? "" : "login");
  const int port = std::atoi(option("server-port", num_options, options, "0").c_str());
  pappl_system_t* system =
      papplSystemCreate(PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE |
                            PAPPL_SOPTIONS_WEB_LOG | PAPPL_SOPTIONS_WEB_SECURITY,
                        "Tolvern", port, "_print,_universal", spool.c_str(), log_file.c_str(),
                        log_level(option("log-level", num_options, options, "info")),
                        auth.empty() ? nullptr : auth.c_str(), false);
  if (system == nullptr) return nullptr;

  if (!papplSystemAddListeners(system, listen == "*" ? nullptr : listen.c_str())) {
    std::fprintf(stderr, "%s: cannot listen on %s\n", kAppName, listen.c_str());
    papplSystemDelete(system);
    return nullptr;
  }
  papplSystemSetAdminGroup(system, admin_group(num_options, options).c_str());
  papplSystemAddStringsData(system, "/en.strings", "en", kStrings);
  papplSystemSetFooterHTML(system, "Tolvern: plain text in the printer's own fonts.");
  add_device_schemes();
  papplSystemSetPrinterDrivers(system, static_cast<int>(app.drivers.size()), app.drivers.data(),
                               nullptr, nullptr, tolvern_driver, data);
  papplSystemAddMIMEFilter(system, "text/plain", kPclFormat, print_text_job, data);
  papplSystemSetMIMECallback(system, document_format, nullptr);
  papplSystemSetSaveCallback(system, save_state, app.state_file.data());
  if (!papplSystemLoadState(system, app.state_file.c_str())) {
    papplSystemSetDNSSDName(system, "Tolvern");
  }
  return system;
}

}  // namespace tolvern::printer_app
