/*
 * Checks how loaded_ranges turns the program headers of an ELF file into the byte ranges that are
 * loaded from it. ElfBuilder makes the images, and a table pairs segment lists with the merged
 * ranges expected. A separate test damages a good image in several ways and expects no answer at
 * all.
 */
#include "elf_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "elf_builder.h"

namespace tolvern::setup {
namespace {

using testing::ElfBuilder;
using testing::Segment;
using Ranges = std::vector<ByteRange>;

struct ElfCase {
  const char* what;
  bool is64;
  bool big_endian;
  std::vector<Segment> segments;
  std::size_t file_size;
  Ranges loaded;
};

class LoadedRanges : public ::testing::TestWithParam<ElfCase> {};

TEST_P(LoadedRanges, AreTheLoadSegmentsInFileOrder) {
  const ElfCase& row = GetParam();
  const std::string image = ElfBuilder(row.is64, row.big_endian).build(row.segments, row.file_size);
  EXPECT_EQ(loaded_ranges(image), row.loaded);
}

// Ranges are offset and size. In the overlapping case the loads cover 0x800 to 0xA00, 0 to 0x400
// and 0x300 to 0x900, which join into 0 to 0xA00. In the cut file the load at 0x800 keeps the
// 0x100 bytes up to 0x900, and the one at 0x5000 vanishes.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadedRanges,
    ::testing::Values(
        ElfCase{"two loads and a note",
                true,
                false,
                {{PT_LOAD, 0, 0x400}, {PT_NOTE, 0x400, 0x20}, {PT_LOAD, 0x800, 0x100}},
                0x2000,
                {{0, 0x400}, {0x800, 0x100}}},
        ElfCase{"out of order and overlapping",
                true,
                false,
                {{PT_LOAD, 0x800, 0x200}, {PT_LOAD, 0, 0x400}, {PT_LOAD, 0x300, 0x600}},
                0x2000,
                {{0, 0xA00}}},
        ElfCase{"touching loads are one range",
                true,
                false,
                {{PT_LOAD, 0, 0x400}, {PT_LOAD, 0x400, 0x100}},
                0x1000,
                {{0, 0x500}}},
        ElfCase{"a load past the end of a cut file",
                true,
                false,
                {{PT_LOAD, 0, 0x100}, {PT_LOAD, 0x800, 0x1000}, {PT_LOAD, 0x5000, 0x10}},
                0x900,
                {{0, 0x100}, {0x800, 0x100}}},
        ElfCase{"32-bit big-endian",
                false,
                true,
                {{PT_PHDR, 0x34, 0x40}, {PT_LOAD, 0x1000, 0x234}},
                0x2000,
                {{0x1000, 0x234}}},
        ElfCase{
            "32-bit little-endian", false, false, {{PT_LOAD, 0x10, 0x20}}, 0x100, {{0x10, 0x20}}}),
    [](const auto& row) {
      // GoogleTest allows no blanks or hyphens in a parameter name, and two rows must not end up
      // with the same one.
      std::string name;
      for (const char c : std::string(row.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

TEST(LoadedRanges, NoneForWhatIsNoReadableElfFile) {
  // This image is accepted by the last check below, so each refusal of a changed copy comes from
  // its damage.
  const std::string elf = ElfBuilder(true, false).build({{PT_LOAD, 0, 0x100}}, 0x200);
  std::string no_segments = ElfBuilder(true, false).build({}, 0x200);
  std::string bad_class = elf;
  bad_class[EI_CLASS] = 7;
  std::string program_headers_past_the_end = elf;
  program_headers_past_the_end[0x21] = 0x10;  // e_phoff 0x1040

  EXPECT_EQ(loaded_ranges(""), std::nullopt);
  EXPECT_EQ(loaded_ranges("#!/bin/sh\nexec tolvern\n"), std::nullopt);
  // One 64-byte header and one 56-byte entry need 120 bytes, so 40 and 100 both fall short.
  EXPECT_EQ(loaded_ranges(elf.substr(0, 40)), std::nullopt);   // cut in its header
  EXPECT_EQ(loaded_ranges(elf.substr(0, 100)), std::nullopt);  // cut in a program header
  EXPECT_EQ(loaded_ranges(no_segments), std::nullopt);
  EXPECT_EQ(loaded_ranges(bad_class), std::nullopt);
  EXPECT_EQ(loaded_ranges(program_headers_past_the_end), std::nullopt);
  EXPECT_NE(loaded_ranges(elf), std::nullopt);
}

}  // namespace
}  // namespace tolvern::setup
