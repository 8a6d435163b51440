/*
 * Tests a path character by character; an empty one passes.
 */
#include "fonts/plain_path.h"

#include <algorithm>

namespace tolvern {
namespace {

constexpr std::string_view kRefused = "*?\"<>|+,;=";

bool refused(char c) {
  // Without the cast, bytes from 0x80 up could be negative and be refused.
  return static_cast<unsigned char>(c) < 33 || kRefused.find(c) != std::string_view::npos;
}

}  // namespace

bool is_plain_path(std::string_view path) {
  return std::ranges::none_of(path, refused);
}

}  // namespace tolvern
