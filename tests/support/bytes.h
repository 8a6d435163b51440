#pragma once

#include <unistd.h>

#include <cstddef>
#include <string>

namespace tolvern::testing {

// Bytes as a test failure shows them: printable ASCII as it is, every other
// byte as \xhh.
inline std::string escaped(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127) {
      out.push_back(c);
    } else {
      out += "\\x" + std::string(1, "0123456789abcdef"[b >> 4]) + "0123456789abcdef"[b & 15];
    }
  }
  return out;
}

// Everything a file descriptor gives until its end.
inline std::string read_to_end(int fd) {
  std::string got;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

}  // namespace tolvern::testing
