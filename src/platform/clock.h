#pragma once

#include <chrono>

namespace tolvern {

using Clock = std::chrono::steady_clock;

}  // namespace tolvern
