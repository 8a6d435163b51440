#pragma once

#include <string>

#include "settings/job_settings.h"

namespace tolvern {

// The PCL set-up sequence for the job settings, the one builder for the menu,
// the direct start, the options and the configuration. A PCL 5 printer resets
// the line spacing and the horizontal motion index when the page size or the
// orientation changes, and the horizontal motion index at every font
// selection, so the combined sequence goes page size, orientation, line
// spacing, page length, (top margin, text length,) paper source, (duplex,)
// copies; then the pitch (12 unless asked) as a font characteristic, which
// later font selections keep, the motion index of that pitch for the font in
// force (10/120 inch for 12), and (the left and right margins, in columns of
// that motion index). The margins go out only when asked, so a job without
// them is unchanged.
std::string build_setup_sequence(const JobSettings& settings);

}  // namespace tolvern
