#include "settings/job_settings.h"

namespace tolvern {

void record_orientation_code(JobSettings& settings) {
  if (settings.orientation == "P" || settings.orientation == "p") settings.orientation_code = "0";
  if (settings.orientation == "L" || settings.orientation == "l") settings.orientation_code = "1";
}

}  // namespace tolvern
