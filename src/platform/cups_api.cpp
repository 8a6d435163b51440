/*
 * Resolves the listed libcups functions at run time into one table that is handed out complete or
 * not at all.
 */
#include "platform/cups_api.h"

#include <dlfcn.h>

#include <optional>
#include <string>

#include "platform/error_numbers.h"
#include "platform/system_failure.h"

namespace tolvern {
namespace {

std::optional<CupsApi> load_cups() {
  void* const library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  CupsApi api;
  bool complete = true;
// One missing symbol clears the flag for good, so callers of cups() never meet a null pointer.
#define TOLVERN_CUPS_RESOLVE(name)                                         \
  api.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name)); \
  complete = complete && api.name != nullptr;
  TOLVERN_CUPS_FUNCTIONS(TOLVERN_CUPS_RESOLVE)
#undef TOLVERN_CUPS_RESOLVE
  if (!complete) return std::nullopt;
  return api;
}

}  // namespace

const CupsApi& cups() {
  // Initialised once, even if threads race here; an empty result is kept too, so later calls throw
  // without trying again.
  static const std::optional<CupsApi> api = load_cups();
  if (!api) {
    const char* const why = ::dlerror();
    throw SystemFailure{error_number::kDeviceUnavailable, 0,
                        std::string("libcups (libcups.so.2) cannot be loaded") +
                            (why != nullptr ? std::string(": ") + why : std::string())};
  }
  return *api;
}

}  // namespace tolvern
