#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvern {

// The bytes that end a plain line, 32 at a time: a bit for each of the 32
// bytes at `bytes` (all readable) that is no printable ASCII (a control code,
// line ends among them, DEL, a byte above 127) or is a backslash. A reading
// that only follows the pages passes the plain lines by these masks.
using PlainMask = std::uint32_t (*)(const char* bytes);
inline constexpr std::size_t kPlainMaskBlock = 32;

// The one with the widest vector instructions this machine has.
PlainMask widest_plain_mask();

}  // namespace tolvern
