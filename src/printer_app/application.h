#pragma once

#include <pappl/pappl.h>

#include <array>
#include <string>

#include "core/startup.h"

namespace tolvern::printer_app {

// What every printer of the application shares, set up once at start.
struct Application {
  RunDefaults defaults;       // the configuration files, read as tolvern reads them
  std::string state_folder;   // the state file, the spool and the output folder live here
  std::string output_folder;  // the only folder a file device may write in
  std::string state_file;
  // The one driver, as PAPPL lists it (PAPPL keeps a pointer to it).
  std::array<pappl_pr_driver_t, 1> drivers;
};

}  // namespace tolvern::printer_app
