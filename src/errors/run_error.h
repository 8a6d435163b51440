#pragma once

#include <string>
#include <utility>

#include "errors/location.h"
#include "platform/system_failure.h"

namespace tolvern {

// A failing operation of the run: caught once, in the main sequence, and
// handed to the error trap.
struct RunError {
  int number;
  Location location;
  std::string detail;
};

// Runs one operation that may fail; a platform failure becomes a RunError at
// the given location.
template <class Operation>
decltype(auto) at(Location where, Operation&& operation) {
  try {
    return std::forward<Operation>(operation)();
  } catch (const SystemFailure& failure) {
    throw RunError{failure.number, where, failure.detail};
  }
}

}  // namespace tolvern
