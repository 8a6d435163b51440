/*
 * Tells a waiting port when to give up: first by the granted deadline, if there is one, then by
 * Esc.
 */
#include "run/port_wait_stop.h"

namespace tolvern {

PortWaitStop::PortWaitStop(Console& console, bool reads_keys, Now now)
    : console_(console), reads_keys_(reads_keys), now_(std::move(now)) {}

bool PortWaitStop::requested() {
  if (deadline_ && now_() >= *deadline_) return true;
  return reads_keys_ && esc_pressed();
}

void PortWaitStop::grant(std::chrono::milliseconds time) {
  deadline_ = now_() + time;
}

bool PortWaitStop::esc_pressed() {
  // Reads on past other keys, so one typed earlier cannot hide an Esc behind it.
  while (const auto key = console_.poll_key_now()) {
    if (*key == key::kEsc) return true;
  }
  return false;
}

}  // namespace tolvern
