// The format of a document sent without one, from its first bytes.
#include "printer_app/document_format.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace tolvern::printer_app {
namespace {

struct FormatCase {
  std::string name;
  std::string header;
  std::string format;  // empty: none
};

class SniffedFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(SniffedFormats, NameTheDocument) {
  const auto& header = GetParam().header;
  // The span only borrows the bytes of the parameter, which outlives the call. Its explicit size
  // carries NUL bytes through.
  const auto format = sniffed_format(std::span<const unsigned char>(
      reinterpret_cast<const unsigned char*>(header.data()), header.size()));
  // An empty optional is turned into "" to match the rows that expect no format.
  EXPECT_EQ(format.value_or(""), GetParam().format);
}

// Both PCL rows begin with an escape, while one further inside a line leaves the document plain
// text, as do bytes above 127. The first literal is split so that E is not read as a hex digit.
// The NUL row passes its length of 6, since a plain literal would end after 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Headers, SniffedFormats,
    ::testing::Values(FormatCase{"Reset",
                                 "\x1b"
                                 "E\x1b&l1O",
                                 "application/vnd.hp-pcl"},
                      FormatCase{"UniversalExit", "\x1b%-12345X@PJL\r\n", "application/vnd.hp-pcl"},
                      FormatCase{"AsciiText", "Dear Sir,\r\n\\Bbold\\b\f", "text/plain"},
                      FormatCase{"Utf8AndCp437Text", "caf\xc3\xa9 \x82t\xe9\n", "text/plain"},
                      FormatCase{"TextWithAnEscapeInside", "line\x1b(10U\n", "text/plain"},
                      FormatCase{"BinaryWithNul", std::string("PK\x03\x04\0\0", 6), ""},
                      FormatCase{"Empty", "", ""}),
    [](const auto& param_info) {
      return test_names::case_name(param_info.index, param_info.param.name);
    });

}  // namespace
}  // namespace tolvern::printer_app
