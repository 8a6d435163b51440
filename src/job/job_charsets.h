#pragma once

#include <optional>
#include <string>

#include "charsets/converter.h"
#include "charsets/set_tables.h"
#include "job/line_pipeline.h"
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

  LineCharsets& line() { return line_; }

  // What the text still held at its end, for the printer before the form feed.
  std::string finish();

  // "tolvern: 3 characters printed as ? (...)" on standard error and, in a
  // terminal, on the printing window's line before it closes.
  void report(Run& run) const;

 private:
  charsets::SetTables tables_;
  std::optional<charsets::Converter> converter_;
  LineCharsets line_;
};

}  // namespace tolvern
