/*
 * Wires the parts of a run together and lets go of its streams.
 */
#include "run/run.h"

namespace tolvern {

Run::Run(WindowKit& windows, Console& console, PortOpener& ports, FileSystem& files, RunMode mode)
    : windows_(windows),
      console_(console, printer, mode.quiet),
      port_wait_stop_(console_, !mode.batch),
      ports_(ports),
      files_(files),
      mode_(mode) {}

void Run::release_streams() {
  // Cancel comes first, since reset destroys the port.
  if (printer) printer->cancel();
  printer.reset();
  text.reset();
}

}  // namespace tolvern
