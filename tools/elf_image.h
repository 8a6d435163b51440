#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvern::setup {

// A stretch of a file: [offset, offset + size).
struct ByteRange {
  std::size_t offset = 0;
  std::size_t size = 0;
  friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// The parts of an ELF file that are loaded into memory when it runs (its
// PT_LOAD segments, merged where they overlap and cut at the end of the
// file), in file order. Nothing when the bytes are no ELF file whose program
// headers can be read. Debugging information lies outside these parts and
// may hold copies of constant data that the program never reads.
std::optional<std::vector<ByteRange>> loaded_ranges(std::string_view image);

}  // namespace tolvern::setup
