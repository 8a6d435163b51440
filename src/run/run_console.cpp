/*
 * Waits draw pending content and flush the printer before handing over to the inner console.
 */
#include "run/run_console.h"

#include "base/termination.h"

namespace tolvern {

void RunConsole::flush_printer() {
  // Null until the run opens its port; held by reference, so a later opening is seen here.
  if (printer_) printer_->flush();
}

int RunConsole::wait_key(const CellScreen& screen) {
  draw_pending();
  flush_printer();
  return inner_.wait_key(screen);
}

void RunConsole::sound(Sound sound) {
  if (!quiet_) inner_.sound(sound);
}

void RunConsole::sleep(std::chrono::milliseconds duration, const CellScreen& screen) {
  // Must precede the inner call, which shows the screen.
  draw_pending();
  flush_printer();
  inner_.sleep(duration, screen);
}

}  // namespace tolvern
