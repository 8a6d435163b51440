#pragma once

#include <optional>
#include <string>

#include "charsets/converter.h"
#include "charsets/set_tables.h"
#include "run/run.h"

namespace tolvern {

// The printer's symbol sets for the job, from its encoding and set list:
// the tables are built once, when printing starts (iconv reads the code
// pages then); the lines are converted with them. Raw text builds nothing.
class JobCharsets {
 public:
  explicit JobCharsets(Run& run);

  JobCharsets(const JobCharsets&) = delete;
  JobCharsets& operator=(const JobCharsets&) = delete;

  // The lines' converter; none for raw text.
  const charsets::Converter* converter() const { return converter_ ? &*converter_ : nullptr; }

 private:
  charsets::SetTables tables_;
  std::optional<charsets::Converter> converter_;
};

// "tolvern: 3 characters printed as ? (...)" on standard error and, in a
// terminal, on the printing window's line before it closes.
void report_stand_ins(Run& run, const charsets::StandIns& stand_ins);

}  // namespace tolvern
