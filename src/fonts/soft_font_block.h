#pragma once

#include <cstdint>
#include <string>

#include "run/run.h"

namespace tolvern {

enum class FontBlockEnd { Returned, EndJob };

// Runs a "\LOAD\" block: reads the rest of it from the text file, downloads
// the fonts it names and leaves in `current_line` what the printer gets in
// place of the block. Each font named takes the next number of `font_count`
// (the codes' soft-font count). EndJob when the user aborted or there were
// too many fonts.
FontBlockEnd run_soft_font_block(Run& run, std::int16_t& font_count, std::string& current_line);

// Reads a "\LOAD\" block from `text` as run_soft_font_block does, sending
// and asking nothing: what a job that counts its pages first needs to know
// of it. The fonts are only looked for, with `font_path` (changed by the
// block's "PATH=" lines) in place of the run's; a missing one counts as
// skipped.
FontBlockEnd pass_over_soft_font_block(Run& run, LineReader& text, std::string& font_path,
                                       std::int16_t& font_count, std::string& current_line);

}  // namespace tolvern
