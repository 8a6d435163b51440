#pragma once

#include <functional>
#include <optional>

#include "platform/system_failure.h"

namespace tolvern::testing {

// The failure an operation of the platform threw, if it threw one.
inline std::optional<SystemFailure> failure_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const SystemFailure& failure) {
    return failure;
  }
  return std::nullopt;
}

}  // namespace tolvern::testing
