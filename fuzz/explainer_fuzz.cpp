// Feeds arbitrary bytes as a PCL stream to the explainer (tolvern --explain),
// whole and in pieces of random size (the first byte seeds the sizes).
//
// Checked besides memory safety and time: the pieces change nothing of what
// is written; every line starts with its offset, the offsets go up and stay
// inside the stream; and nothing written is a control byte: printable ASCII,
// or (text read in its symbol set, in UTF-8) a whole character that is no
// control code, so no byte of the stream reaches the terminal as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "charsets/utf8.h"
#include "pages/explainer.h"

namespace {

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "explainer_fuzz: %s\n", what);
    std::abort();
  }
}

std::string explain(std::string_view stream, std::uint32_t seed) {
  std::ostringstream out;
  static const tolvern::charsets::SetTables tables = tolvern::charsets::SetTables::build();
  tolvern::pages::Explainer explainer(out, tables, tolvern::pages::TextForm::Utf8);
  std::uint32_t state = seed | 1u;
  while (!stream.empty()) {
    std::size_t take = stream.size();
    if (seed != 0) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      take = std::min<std::size_t>(1 + state % 97, stream.size());
    }
    explainer.feed(stream.substr(0, take));
    stream.remove_prefix(take);
  }
  explainer.finish();
  return out.str();
}

void check_lines(std::string_view text, std::size_t stream_size) {
  require(text.empty() || text.back() == '\n', "the last line has no line end");
  unsigned long long last_offset = 0;
  while (!text.empty()) {
    const std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(line.size() + 1);
    for (std::size_t at = 0; at < line.size();) {
      const auto c = static_cast<unsigned char>(line[at]);
      if (c < 0x80) {
        require(c >= 32 && c < 127, "a byte the terminal would act on");
        ++at;
        continue;
      }
      const tolvern::charsets::Decoded decoded = tolvern::charsets::decode_utf8(line, at);
      require(decoded.length != 0, "a byte that is no UTF-8");
      require(decoded.character >= 0xA0, "a control code of UTF-8");
      at += decoded.length;
    }
    require(line.size() > 12 && line.substr(10, 2) == "  ", "a line without its offset");
    const std::string head(line.substr(0, 10));
    const std::size_t digits = head.find_first_not_of(' ');
    require(digits != std::string::npos &&
                head.find_first_not_of("0123456789", digits) == std::string::npos,
            "an offset that is no number");
    const unsigned long long offset = std::strtoull(head.c_str() + digits, nullptr, 10);
    require(offset >= last_offset, "offsets going back");
    require(offset < stream_size, "an offset past the stream");
    last_offset = offset;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string whole = explain(stream, 0);
  check_lines(whole, stream.size());
  require(whole.empty() == stream.empty(), "a stream explained by nothing, or nothing by lines");
  require(explain(stream, data[0] * 2654435761u | 1u) == whole,
          "the explanation differs with the pieces");
  return 0;
}
