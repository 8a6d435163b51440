#pragma once

#include <string>
#include <string_view>

namespace tolvern {

// A message that names something (a file, a port, a font) put together so
// that it fits `columns` cells: the text around the name stays whole and a
// name too long for the rest is shortened from the left with "...", since
// the end of a path says most about it. Text and name are in screen form,
// one byte a cell. When even the text around the name does not fit, the
// name is left out and the whole is cut at the right.
std::string fitted_message(std::string_view before, std::string_view name, std::string_view after,
                           int columns);

}  // namespace tolvern
