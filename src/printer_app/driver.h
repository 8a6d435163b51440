#pragma once

#include <pappl/pappl.h>

namespace tolvern::printer_app {

inline constexpr const char* kDriverName = "tolvern_pcl5_text";
inline constexpr const char* kDriverDescription = "Tolvern PCL 5 text";
inline constexpr const char* kPclFormat = "application/vnd.hp-pcl";

// The one driver: what the printer supports and its defaults, from the run's
// settings; the document formats and their callbacks. `data` is the
// Application. Refuses a device URI the application does not allow.
bool tolvern_driver(pappl_system_t* system, const char* driver_name, const char* device_uri,
                    const char* device_id, pappl_pr_driver_data_t* driver_data,
                    ipp_t** driver_attrs, void* data);

}  // namespace tolvern::printer_app
