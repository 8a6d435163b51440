#pragma once

#include <optional>
#include <string>

#include "charsets/converter.h"
#include "run/run.h"

namespace tolvern {

// The printer's symbol sets for the job, from its encoding and set list:
// the lines' converter, which builds its tables (iconv reads the code pages
// then) the first time a character needs them. Raw text has no converter.
class JobCharsets {
 public:
  explicit JobCharsets(Run& run);

  JobCharsets(const JobCharsets&) = delete;
  JobCharsets& operator=(const JobCharsets&) = delete;

  // The lines' converter; none for raw text.
  charsets::Converter* converter() { return converter_ ? &*converter_ : nullptr; }

  // At the end of the job, on standard error: the code pages iconv did not
  // know, if a character needed the tables; "tolvern: 3 characters printed
  // as ? (...)", also on the printing window's line before it closes in a
  // terminal.
  void report(Run& run, const charsets::StandIns& stand_ins) const;

 private:
  std::optional<charsets::Converter> converter_;
};

}  // namespace tolvern
