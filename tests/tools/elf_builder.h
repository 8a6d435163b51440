#pragma once

#include <elf.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tolvern::setup::testing {

struct Segment {
  std::uint32_t type;
  std::uint64_t offset;
  std::uint64_t size;
};

// Just enough of an ELF file for its loaded parts to be read: the header and
// the program headers, in the class and byte order asked for, followed by
// zeros up to `file_size`.
class ElfBuilder {
 public:
  ElfBuilder(bool is64, bool big_endian) : is64_(is64), big_endian_(big_endian) {}

  std::string build(const std::vector<Segment>& segments, std::size_t file_size) const {
    const std::size_t header = is64_ ? 64 : 52;
    const std::size_t entry = is64_ ? 56 : 32;
    std::string image(std::max(file_size, header + entry * segments.size()), '\0');
    image.replace(0, SELFMAG, ELFMAG);
    image[EI_CLASS] = static_cast<char>(is64_ ? ELFCLASS64 : ELFCLASS32);
    image[EI_DATA] = static_cast<char>(big_endian_ ? ELFDATA2MSB : ELFDATA2LSB);
    image[EI_VERSION] = EV_CURRENT;
    put(image, is64_ ? 0x20 : 0x1C, header, is64_ ? 8 : 4);  // e_phoff
    put(image, is64_ ? 0x36 : 0x2A, entry, 2);               // e_phentsize
    put(image, is64_ ? 0x38 : 0x2C, segments.size(), 2);     // e_phnum
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const std::size_t at = header + i * entry;
      put(image, at, segments[i].type, 4);
      put(image, at + (is64_ ? 0x08 : 0x04), segments[i].offset, is64_ ? 8 : 4);
      put(image, at + (is64_ ? 0x20 : 0x10), segments[i].size, is64_ ? 8 : 4);
    }
    return image;
  }

 private:
  void put(std::string& image, std::size_t at, std::uint64_t value, std::size_t width) const {
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t byte = big_endian_ ? width - 1 - i : i;
      image[at + byte] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    }
  }

  bool is64_;
  bool big_endian_;
};

}  // namespace tolvern::setup::testing
