// tolvern-printer-app: an IPP Everywhere printer for PCL printers, on PAPPL.
// Text jobs run through the same run as `tolvern --batch`; PCL passes
// through; PAPPL gives the sub-commands (server, add, submit, status ...),
// the web page and the state file.
#include <clocale>
#include <iostream>
#include <utility>

#include "core/run_defaults.h"
#include "printer_app/application.h"
#include "printer_app/driver.h"
#include "printer_app/system.h"

int main(int argc, char** argv) {
  using namespace tolvern;
  using namespace tolvern::printer_app;
  std::setlocale(LC_ALL, "");
  // The configuration files give the printers' first defaults and the font
  // path, as they do for tolvern.
  LoadedDefaults loaded = load_run_defaults();
  if (!loaded.defaults) {
    std::cerr << "tolvern-printer-app: " << loaded.error << "\n";
    return 1;
  }
  Application app{std::move(*loaded.defaults),
                  {},
                  {},
                  {},
                  {{{kDriverName, kDriverDescription, "MFG:Generic;CMD:PCL;", nullptr}}}};
  return papplMainloop(argc, argv, TOLVERN_VERSION, nullptr, static_cast<int>(app.drivers.size()),
                       app.drivers.data(), nullptr, tolvern_driver, nullptr, nullptr, make_system,
                       nullptr, &app);
}
