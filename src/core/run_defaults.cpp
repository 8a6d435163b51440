/*
 * Reads the configuration files into the given Configuration and returns it with environment and
 * records as the defaults, or an error without them.
 */
#include "core/run_defaults.h"

namespace tolvern {

LoadedDefaults load_run_defaults(Environment environment, ConfigRecords records,
                                 Configuration under) {
  Configuration configuration = std::move(under);
  if (auto error = read_config_files(config_paths(environment), configuration)) {
    return {std::nullopt, std::move(*error)};
  }
  // The environment is moved last because config_paths reads it above.
  return {RunDefaults(std::move(records), std::move(configuration), std::move(environment)), {}};
}

LoadedDefaults load_run_defaults(Configuration under) {
  return load_run_defaults(process_environment(), read_config_records(), std::move(under));
}

}  // namespace tolvern
