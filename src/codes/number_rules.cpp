#include "codes/number_rules.h"

namespace tolvern::codes {

std::string number_text(std::int64_t value) { return std::to_string(value); }

}  // namespace tolvern::codes
