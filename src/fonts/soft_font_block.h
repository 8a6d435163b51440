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

}  // namespace tolvern
