#include "platform/error_numbers.h"

namespace tolvern {}  // namespace tolvern
