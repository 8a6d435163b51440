#include "fonts/soft_font_block.h"

namespace tolvern {

// Stand-in until font downloading lands: the block line prints as text.
FontBlockEnd run_soft_font_block(Run& /*run*/, std::string& /*current_line*/) {
  return FontBlockEnd::Returned;
}

}  // namespace tolvern
