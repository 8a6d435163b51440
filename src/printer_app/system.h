#pragma once

#include <pappl/pappl.h>

namespace tolvern::printer_app {

// The system of `tolvern-printer-app server`, from its options (-o NAME=VALUE):
//   state-directory  the state file, spool and output folder (default: the
//                    service's STATE_DIRECTORY, /var/lib/tolvern-printer-app
//                    for root, ~/.local/state/tolvern-printer-app otherwise)
//   listen-hostname  where it listens (default localhost; "*" every address)
//   server-port      its TCP port (default: PAPPL's choice, 8000 for root)
//   log-file, log-level, admin-group (default lpadmin)
//   auth-service     the PAM service remote clients log in with (default
//                    none on localhost, where only this machine connects;
//                    login once other addresses listen)
// `data` is the Application; its folders are set here.
pappl_system_t* make_system(int num_options, cups_option_t* options, void* data);

}  // namespace tolvern::printer_app
