/*
 * Checks the code that finds, reads, changes and shows the two values stored inside a program
 * image, a font path and a port. Each value sits in a fixed-size area behind a marker, so
 * find_records gives offsets, read_areas cuts the areas out, and with_changes writes new ones
 * without moving other bytes. The tests build images from strings or with ElfBuilder, and compare
 * stored areas with what font_path_from and default_port_from, the program's own readers, take
 * from them. Bad images and bad values are expected to be refused with a message that refusal
 * hands back.
 */
#include "record_editor.h"
#include "setup_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "core/config_records.h"
#include "elf_builder.h"
#include "support/case_names.h"

namespace tolvern::setup {
namespace {

using test_support::refusal;

using ::testing::HasSubstr;

const std::string kDeliveredFontArea(kFontPathArea, ' ');
const std::string kDeliveredPortArea = "LPT1:";

std::string font_record(const std::string& area) {
  return std::string(kFontPathMarker) + area;
}
std::string port_record(const std::string& area) {
  return std::string(kPortMarker) + area;
}

// Records among other bytes, as in a real image: code before, other
// constant data after, each record ending in the array's NUL.
std::string image_with(const std::string& records) {
  // Explicit lengths keep the NULs, and the split literal keeps the E out of the \x7f escape. The
  // zeros leave the ELF header without program headers, so no part counts as loaded and the tests
  // expect the records to be found in the whole image.
  return std::string(
             "\x7f"
             "ELF\x02\x01\x01",
             7) +
         std::string(100, '\0') + records + std::string("\0tail\xff\x00", 7);
}

std::string delivered_image() {
  return image_with(font_record(kDeliveredFontArea) + std::string(1, '\0') + "other data" +
                    std::string(1, '\0') + port_record(kDeliveredPortArea) + std::string(1, '\0'));
}

// A row's description as a test name: letters and digits, "_" for the rest.
std::string test_name(std::string_view what) {
  std::string name;
  for (const char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

TEST(FindRecords, FindsBothValueAreasInAnImage) {
  const std::string image = delivered_image();
  const RecordPlaces places = find_records(image);
  // The place is the offset of the value area, not of the marker, so the marker must end right
  // before it.
  EXPECT_EQ(image.substr(places.font_path_area - kFontPathMarker.size(), kFontPathMarker.size()),
            kFontPathMarker);
  const RecordAreas areas = read_areas(image, places);
  EXPECT_EQ(areas.font_path, kDeliveredFontArea);
  EXPECT_EQ(areas.port, kDeliveredPortArea);
}

TEST(FindRecords, PassesOverAMarkerWordThatStartsNoRecord) {
  // The tool itself holds the marker words as search texts, each followed
  // by a NUL; so might other data.
  const std::string bare_markers = std::string(kFontPathMarker) + std::string(1, '\0') +
                                   std::string(kPortMarker) + std::string(1, '\0');
  // Bare markers stand before and after the true records, so taking the first or the last match
  // would both fail. The NUL behind each cannot belong to a value area, where control bytes are
  // refused.
  const std::string image =
      image_with(bare_markers + font_record(font_path_area_for("/f/")) + std::string(1, '\0') +
                 port_record("COM2:") + std::string(1, '\0') + bare_markers);
  const RecordAreas areas = read_areas(image, find_records(image));
  EXPECT_EQ(areas.font_path.substr(0, 4), "/f/ ");
  EXPECT_EQ(areas.port, "COM2:");
}

struct BadImage {
  const char* what;
  std::string image;
  const char* message;
};

class FindRecordsRefuses : public ::testing::TestWithParam<BadImage> {};

TEST_P(FindRecordsRefuses, NamesTheRecord) {
  EXPECT_EQ(refusal([&] { find_records(GetParam().image); }),
            std::string(GetParam().message) + ": this is not a tolvern binary, or it is damaged");
}

// These must stay below the delivered areas they copy: strings at namespace scope are initialised
// in the order they are defined.
const std::string kFont = font_record(kDeliveredFontArea) + std::string(1, '\0');
const std::string kPort = port_record(kDeliveredPortArea) + std::string(1, '\0');

// An empty image lacks both records, and the font path is reported first. Two whole records are
// refused rather than one being picked. The two cut areas are each one byte short and end the
// image, without image_with, whose tail would supply more bytes. In the control byte row 3
// characters, the newline and kFontPathArea - 4 blanks make up the full length, so the newline
// alone spoils the record.
INSTANTIATE_TEST_SUITE_P(
    Images, FindRecordsRefuses,
    ::testing::Values(
        BadImage{"empty", "", "no font path record"},
        BadImage{"no font path record", image_with(kPort), "no font path record"},
        BadImage{"no port record", image_with(kFont), "no port record"},
        BadImage{"two font path records", image_with(kFont + kPort + kFont),
                 "several font path records"},
        BadImage{"two port records", image_with(kPort + kFont + kPort), "several port records"},
        BadImage{"font path area cut short by the end of the file",
                 kPort + font_record(std::string(kFontPathArea - 1, ' ')), "no font path record"},
        BadImage{"port area cut short", kFont + port_record("LPT1"), "no port record"},
        BadImage{"control byte in the font path area",
                 image_with(font_record("/f/" + std::string(1, '\n') +
                                        std::string(kFontPathArea - 4, ' ')) +
                            kPort),
                 "no font path record"}),
    [](const auto& row) { return test_name(row.param.what); });

// A program built with debugging information holds a copy of the records in
// it, outside the parts that are loaded: only the loaded one counts.
class ElfRecords : public ::testing::Test {
 protected:
  // The true records start at 0x200, inside the load that runs from 0 to 0x400; the copy at 0x800
  // lies in a note segment.
  static constexpr std::size_t kLoadedEnd = 0x400;
  static constexpr std::size_t kRecordsAt = 0x200;
  static constexpr std::size_t kDebugCopyAt = 0x800;

  static std::string image_with_records(std::size_t loaded_end) {
    std::string image =
        testing::ElfBuilder(true, false)
            .build({{PT_LOAD, 0, loaded_end}, {PT_NOTE, kDebugCopyAt, 0x100}}, 0x1000);
    const std::string records = kFont + kPort;
    // As many bytes are replaced as are put in, so the image keeps its size and the segment
    // offsets stay right.
    image.replace(kRecordsAt, records.size(), records);
    image.replace(kDebugCopyAt, records.size(), records);
    return image;
  }
};

TEST_F(ElfRecords, CountOnlyInTheLoadedParts) {
  const std::string image = image_with_records(kLoadedEnd);
  const RecordPlaces places = find_records(image);
  EXPECT_EQ(places.font_path_area, kRecordsAt + kFontPathMarker.size());
  // Places found before the change still hold after it, since with_changes keeps the layout.
  // Reading at the loaded place shows that this copy, the one that counts, was changed.
  const std::string changed = with_changes(image, {.port = "COM2:"});
  EXPECT_EQ(read_areas(changed, places).port, "COM2:");
}

// Only 20 bytes from the start of the marker are loaded, too few for a 64-byte area. The whole
// copy at 0x800 must not be taken in its place.
TEST_F(ElfRecords, ARecordCutByTheEndOfTheLoadedPartIsNone) {
  // The loaded part ends inside the font path area.
  EXPECT_EQ(refusal([] { find_records(image_with_records(kRecordsAt + 20)); }),
            "no font path record: this is not a tolvern binary, or it is damaged");
}

struct FontPathCase {
  std::string directory;
  std::string stored;  // the value before the padding blanks
};

class FontPathArea : public ::testing::TestWithParam<FontPathCase> {};

TEST_P(FontPathArea, HoldsTheDirectoryPaddedWithBlanks) {
  const std::string area = font_path_area_for(GetParam().directory);
  ASSERT_EQ(area.size(), kFontPathArea);
  EXPECT_EQ(area, GetParam().stored + std::string(kFontPathArea - GetParam().stored.size(), ' '));
  // What the program cuts out of the record is the directory, with its "/".
  EXPECT_EQ(font_path_from(font_record(area)), GetParam().stored);
}

// A missing final "/" is added, except to the empty path: there it would turn the current
// directory into the root.
INSTANTIATE_TEST_SUITE_P(
    Directories, FontPathArea,
    ::testing::Values(FontPathCase{"/usr/share/tolvern/fonts/", "/usr/share/tolvern/fonts/"},
                      FontPathCase{"/usr/share/tolvern/fonts", "/usr/share/tolvern/fonts/"},
                      FontPathCase{"fonts", "fonts/"}, FontPathCase{"/", "/"},
                      FontPathCase{"", ""},  // the current directory
                      FontPathCase{"C:\\FONTS\\", "C:\\FONTS\\"},
                      // 62 characters and the added "/": 63, one blank left.
                      FontPathCase{"/" + std::string(61, 'd'), "/" + std::string(61, 'd') + "/"},
                      FontPathCase{"/" + std::string(61, 'd') + "/",
                                   "/" + std::string(61, 'd') + "/"},
                      FontPathCase{"/caf\x82/", "/caf\x82/"}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.directory);
    });

struct RefusedValue {
  std::string value;
  std::string message;
};

class FontPathAreaRefuses : public ::testing::TestWithParam<RefusedValue> {};

TEST_P(FontPathAreaRefuses, WithAReason) {
  EXPECT_THAT(refusal([&] { font_path_area_for(GetParam().value); }),
              HasSubstr(GetParam().message));
}

// The added "/" counts towards the length and a closing blank must still fit, so 63 is the longest
// stored path: "/" and 62 letters already make 64 with the slash. A blank anywhere is refused
// because the program ends the path at the first one; a single blank is therefore not the same as
// the empty path, which is accepted.
INSTANTIATE_TEST_SUITE_P(Directories, FontPathAreaRefuses,
                         ::testing::Values(
                             // 63 characters fit only with the "/" already there.
                             RefusedValue{"/" + std::string(62, 'd'), "64 characters long"},
                             RefusedValue{"/" + std::string(62, 'd') + "/", "64 characters long"},
                             RefusedValue{"/" + std::string(70, 'd'), "72 characters long"},
                             RefusedValue{"/my fonts/", "blank"}, RefusedValue{"/fonts/ ", "blank"},
                             RefusedValue{" ", "blank"}, RefusedValue{"/a\tb/", "control"},
                             RefusedValue{"/a\x7f/", "control"}),
                         [](const auto& param_info) {
                           return ::tolvern::test_names::case_name(param_info.index,
                                                                   param_info.param.value);
                         });

struct PortCase {
  std::string name;
  std::string area;
};

class PortArea : public ::testing::TestWithParam<PortCase> {};

// The port reader gives back all five characters, padding included, unlike font_path_from, which
// drops the blanks.
TEST_P(PortArea, IsTheNamePaddedToFiveCharacters) {
  const std::string area = port_area_for(GetParam().name);
  EXPECT_EQ(area, GetParam().area);
  EXPECT_EQ(default_port_from(port_record(area)), GetParam().area);
}

INSTANTIATE_TEST_SUITE_P(Names, PortArea,
                         ::testing::Values(PortCase{"COM2:", "COM2:"}, PortCase{"LPT2", "LPT2 "},
                                           PortCase{"o.pcl", "o.pcl"}, PortCase{"NUL", "NUL  "},
                                           PortCase{"a", "a    "}),
                         [](const auto& param_info) {
                           return ::tolvern::test_names::case_name(param_info.index,
                                                                   param_info.param.name);
                         });

class PortAreaRefuses : public ::testing::TestWithParam<RefusedValue> {};

TEST_P(PortAreaRefuses, WithAReason) {
  EXPECT_THAT(refusal([&] { port_area_for(GetParam().value); }), HasSubstr(GetParam().message));
}

// Five blanks would fit the area but count as empty, just like a name with no characters.
INSTANTIATE_TEST_SUITE_P(
    Names, PortAreaRefuses,
    ::testing::Values(RefusedValue{"COM2:9", "6 characters long"},
                      RefusedValue{"cups:office", "11 characters long"}, RefusedValue{"", "empty"},
                      RefusedValue{"     ", "empty"}, RefusedValue{"LP\r1", "control"}),
    [](const auto& param_info) {
      return ::tolvern::test_names::case_name(param_info.index, param_info.param.value);
    });

TEST(WithChanges, RewritesTheValueAreasAndNothingElse) {
  const std::string before = delivered_image();
  const RecordPlaces places = find_records(before);
  const std::string after =
      with_changes(before, {.font_path = "/usr/share/tolvern/fonts", .port = "COM2:"});

  // The restore below uses offsets from the old image, so a change of size has to stop the test
  // here.
  ASSERT_EQ(after.size(), before.size());
  const RecordAreas areas = read_areas(after, find_records(after));
  EXPECT_EQ(areas.font_path, font_path_area_for("/usr/share/tolvern/fonts/"));
  EXPECT_EQ(areas.port, "COM2:");
  // Putting the delivered values back must give the old image byte for byte, which proves that
  // nothing outside the two areas was touched.
  std::string restored = after;
  restored.replace(places.font_path_area, kFontPathArea, kDeliveredFontArea);
  restored.replace(places.port_area, kPortArea, kDeliveredPortArea);
  EXPECT_EQ(restored, before);
}

TEST(WithChanges, LeavesARecordThatIsNotAskedFor) {
  const std::string before = delivered_image();
  // A value left out of the request is absent, not empty, and its area stays as it was.
  const RecordAreas only_port =
      read_areas(with_changes(before, {.port = "LPT2"}), find_records(before));
  EXPECT_EQ(only_port.font_path, kDeliveredFontArea);
  EXPECT_EQ(only_port.port, "LPT2 ");

  const RecordAreas only_font =
      read_areas(with_changes(before, {.font_path = "/f"}), find_records(before));
  EXPECT_EQ(only_font.font_path.substr(0, 3), "/f/");
  EXPECT_EQ(only_font.port, kDeliveredPortArea);
}

TEST(WithChanges, CanEmptyAFontPathAgain) {
  const std::string configured = with_changes(delivered_image(), {.font_path = "/f/"});
  // An empty font path is a real request: it fills the area with blanks again.
  const std::string emptied = with_changes(configured, {.font_path = ""});
  EXPECT_EQ(emptied, delivered_image());
}

TEST(WithChanges, RefusesAnImageWithoutRecordsAndABadValue) {
  // Only the port is asked for, yet the missing font path record refuses the call: a change to one
  // value still needs both records.
  EXPECT_THAT(refusal([] { with_changes(image_with(kPort), {.port = "LPT2"}); }),
              HasSubstr("no font path record"));
  EXPECT_THAT(
      refusal([] { with_changes(delivered_image(), {.font_path = "/f/", .port = "LPT2:x"}); }),
      HasSubstr("6 characters long"));
}

struct ShowCase {
  const char* what;
  std::string font_path_area;
  std::string port_area;
  bool utf8;
  std::string text;
};

class ShowText : public ::testing::TestWithParam<ShowCase> {};

TEST_P(ShowText, ShowsBothValuesAsTheProgramTakesThem) {
  EXPECT_EQ(show_text({GetParam().font_path_area, GetParam().port_area}, GetParam().utf8),
            GetParam().text);
}

// The port is quoted so its padding can be seen. The byte 0x82 alone is no UTF-8 character and is
// escaped even in a UTF-8 locale, while the pair C3 A9 is shown as it is there and escaped
// elsewhere. In "/a/ b/" the 6 characters leave kFontPathArea - 6 for padding, and what follows
// the first blank is dropped from the text. An area of 64 x's has no blank to end the path, so a
// warning takes the place of the value.
INSTANTIATE_TEST_SUITE_P(
    Values, ShowText,
    ::testing::Values(
        ShowCase{"delivered", kDeliveredFontArea, "LPT1:", true,
                 "font path: (empty: fonts are looked up in the current directory)\n"
                 "port: \"LPT1:\"\n"},
        ShowCase{"configured", font_path_area_for("/usr/share/tolvern/fonts"), "COM2:", true,
                 "font path: /usr/share/tolvern/fonts/\nport: \"COM2:\"\n"},
        // Only the first blank ends the path, as in the program.
        ShowCase{"cut at the first blank", "/a/ b/" + std::string(kFontPathArea - 6, ' '), "LPT2 ",
                 true, "font path: /a/\nport: \"LPT2 \"\n"},
        // The records hold the system's bytes: shown as they are where they
        // are characters of the locale, else as \xHH.
        ShowCase{"utf8 in a UTF-8 locale", font_path_area_for("/caf\xc3\xa9"), "\xe2\x82\xac   ",
                 true, "font path: /caf\xc3\xa9/\nport: \"\xe2\x82\xac   \"\n"},
        ShowCase{"no utf8 in a UTF-8 locale", font_path_area_for("/caf\x82"), "LPT1:", true,
                 "font path: /caf\\x82/\nport: \"LPT1:\"\n"},
        ShowCase{"high bytes elsewhere", font_path_area_for("/caf\xc3\xa9"), "LPT1:", false,
                 "font path: /caf\\xC3\\xA9/\nport: \"LPT1:\"\n"},
        ShowCase{"no blank in the font path area", std::string(kFontPathArea, 'x'), "LPT1:", true,
                 "font path: (damaged: no blank in the record, the program will not start)\n"
                 "port: \"LPT1:\"\n"}),
    [](const auto& row) { return test_name(row.param.what); });

}  // namespace
}  // namespace tolvern::setup
