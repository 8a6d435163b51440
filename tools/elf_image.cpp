/*
 * Works out which bytes of an ELF file its PT_LOAD headers cover. The identification bytes choose
 * the field layout and the byte order; the header fields are then read through FieldReader, and
 * the ranges found are sorted and merged. No result means that the headers could not be read,
 * while an empty list means that they were read and load nothing from the file, so callers must
 * keep the two apart.
 */
#include "elf_image.h"

#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tolvern::setup {
namespace {

// Reads the fields of a header in the file's own byte order and word size,
// whatever the machine running the tool.
class FieldReader {
 public:
  FieldReader(std::string_view image, bool big_endian) : image_(image), big_endian_(big_endian) {}

  // Gives nothing for a field that runs past the end. The test subtracts instead of adding offset
  // and width, so a huge offset cannot wrap around.
  std::optional<std::uint64_t> at(std::size_t offset, std::size_t width) const {
    if (offset > image_.size() || image_.size() - offset < width) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      // The highest byte goes in first. For the little-endian bytes 34 12, i = 0 takes byte 1 and
      // i = 1 takes byte 0, which gives 0x1234.
      const std::size_t byte = big_endian_ ? i : width - 1 - i;
      value = (value << 8) | static_cast<std::uint8_t>(image_[offset + byte]);
    }
    return value;
  }

 private:
  std::string_view image_;
  bool big_endian_;
};

struct Layout {
  std::size_t phoff, phoff_width, phentsize, phnum;  // offsets in the ELF header
  std::size_t p_offset, p_filesz, word;              // offsets in a program header
};

constexpr Layout kElf64{0x20, 8, 0x36, 0x38, 0x08, 0x20, 8};
constexpr Layout kElf32{0x1C, 4, 0x2A, 0x2C, 0x04, 0x10, 4};

// Ranges that only touch are joined too: {0, 10} and {10, 5} become {0, 15}. The larger end is
// kept, so {5, 5} inside {0, 20} does not shorten it.
std::vector<ByteRange> merged(std::vector<ByteRange> ranges) {
  std::ranges::sort(ranges, {}, &ByteRange::offset);
  std::vector<ByteRange> out;
  for (const ByteRange& range : ranges) {
    if (!out.empty() && range.offset <= out.back().offset + out.back().size) {
      const std::size_t end =
          std::max(out.back().offset + out.back().size, range.offset + range.size);
      out.back().size = end - out.back().offset;
    } else {
      out.push_back(range);
    }
  }
  return out;
}

}  // namespace

std::optional<std::vector<ByteRange>> loaded_ranges(std::string_view image) {
  if (image.size() < EI_NIDENT || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0) {
    return std::nullopt;
  }
  const auto elf_class = static_cast<std::uint8_t>(image[EI_CLASS]);
  const auto elf_data = static_cast<std::uint8_t>(image[EI_DATA]);
  if ((elf_class != ELFCLASS64 && elf_class != ELFCLASS32) ||
      (elf_data != ELFDATA2LSB && elf_data != ELFDATA2MSB)) {
    return std::nullopt;
  }
  const Layout& layout = elf_class == ELFCLASS64 ? kElf64 : kElf32;
  const FieldReader read(image, elf_data == ELFDATA2MSB);

  const auto phoff = read.at(layout.phoff, layout.phoff_width);
  const auto phentsize = read.at(layout.phentsize, 2);
  const auto phnum = read.at(layout.phnum, 2);
  // PN_XNUM would put the count elsewhere; no program of this kind has so many.
  if (!phoff || !phentsize || !phnum || *phoff > image.size() || *phnum == 0 || *phnum == PN_XNUM) {
    return std::nullopt;
  }

  std::vector<ByteRange> ranges;
  for (std::uint64_t i = 0; i < *phnum; ++i) {
    // The step is the entry size the file gives. phoff is at most the image size and both factors
    // fit in 16 bits, so the sum cannot overflow.
    const std::uint64_t header = *phoff + i * *phentsize;
    if (header > image.size()) return std::nullopt;
    const auto type = read.at(header, 4);
    const auto offset = read.at(header + layout.p_offset, layout.word);
    const auto size = read.at(header + layout.p_filesz, layout.word);
    if (!type || !offset || !size) return std::nullopt;
    // Skipping a segment that starts at or past the end also keeps the subtraction below from
    // wrapping. In an image of 100 bytes, offset 90 with size 50 is cut to 10.
    if (*type != PT_LOAD || *offset >= image.size()) continue;
    ranges.push_back(
        {static_cast<std::size_t>(*offset),
         static_cast<std::size_t>(std::min<std::uint64_t>(*size, image.size() - *offset))});
  }
  return merged(std::move(ranges));
}

}  // namespace tolvern::setup
