#pragma once

#include <string>

#include "run/job_settings.h"

namespace tolvern {

// The PCL set-up sequence for the job settings: 12 characters per inch, then
// one combined sequence of page size, line spacing, orientation, page length
// in lines, paper source and copies.
std::string build_setup_sequence(const JobSettings& settings);

// The orientation code for an orientation ("0" portrait, "1" landscape); an
// empty orientation leaves the code as it was.
void record_orientation_code(JobSettings& settings);

}  // namespace tolvern
