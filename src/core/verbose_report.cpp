#include "core/verbose_report.h"

#include <sstream>
#include <string>

#include "pages/explainer.h"

namespace tolvern {

void tell_setup_sequence(Run& run) {
  if (!run.mode().verbose) return;
  // The explainer that reads whole streams reads this one: what the words
  // say is what the printer is told.
  std::ostringstream words;
  pages::Explainer explainer(words);
  explainer.feed(run.setup_sequence);
  explainer.finish();
  std::istringstream lines(words.str());
  for (std::string line; std::getline(lines, line);) {
    run.console().report("tolvern: set-up " + line);
  }
}

}  // namespace tolvern
