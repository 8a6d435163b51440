#pragma once

#include <string>

#include "settings/job_settings.h"

namespace tolvern {

// The PCL set-up sequence for the job settings, the one builder for the menu,
// the direct start, the options and the configuration. A PCL 5 printer resets
// the line spacing and the horizontal motion index when the page size or the
// orientation changes, and the horizontal motion index at every font
// selection, so the combined sequence goes page size, orientation, line
// spacing, page length, paper source, (duplex,) copies; then the pitch of 12
// as a font characteristic, which later font selections keep, and the motion
// index of 10/120 inch for the font in force.
std::string build_setup_sequence(const JobSettings& settings);

}  // namespace tolvern
