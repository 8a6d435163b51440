#include "codes/translate_code.h"

namespace tolvern::codes {

// Stand-in until the code table lands: every backslash is held as a literal one.
void translate_code(std::string& line, CodeState state) {
  const auto at = line.find('\\');
  if (at == std::string::npos) return;
  line[at] = '/';
  state.literal_backslashes.push_back(at);
}

}  // namespace tolvern::codes
