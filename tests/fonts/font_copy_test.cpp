// The copy of a font file to the port: every byte, unchanged, through one
// buffer of fixed size, and failures that land at their own locations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "errors/run_error.h"
#include "fonts/font_copy.h"
#include "platform/system_failure.h"
#include "support/memory_file_system.h"

namespace tolvern {
namespace {

// Hands out as much as the reader asks for, so the copy's own buffer decides
// the size of every write.
class WholeReads : public ByteSource {
 public:
  explicit WholeReads(std::string bytes) : bytes_(std::move(bytes)) {}
  std::size_t read(std::span<char> buffer) override {
    // The position does not pass the size, so the subtraction cannot wrap. At the end n is 0,
    // which tells the copy that the data is finished.
    const std::size_t n = std::min(buffer.size(), bytes_.size() - at_);
    std::memcpy(buffer.data(), bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

class FailingRead : public ByteSource {
 public:
  // The first number, 57, is the one the test expects to find again in the RunError.
  std::size_t read(std::span<char>) override { throw SystemFailure{57, 5, "read"}; }
};

class RecordingPort : public Port {
 public:
  std::string bytes;
  std::size_t largest_write = 0;
  // When set, write throws this number before recording anything.
  std::optional<int> fail_write;

  void write(std::string_view chunk) override {
    if (fail_write) throw SystemFailure{*fail_write, 0, "write"};
    // Kept to show that the copy does not gather the font into one large write.
    largest_write = std::max(largest_write, chunk.size());
    bytes.append(chunk);
  }
  void flush() override {}
  void finish() override {}
  void cancel() noexcept override {}
};

std::string patterned(std::size_t size) {
  std::string bytes(size, '\0');
  // The second term shifts the pattern by one for each block of 256 bytes: byte 0 is 0 and byte
  // 256 is 1. A block lost, repeated or out of place therefore changes the result.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

TEST(FontCopy, SendsEveryByteThroughTheFixedBuffer) {
  // The sizes cover an empty font, a single byte, one full buffer, one byte more, and several
  // buffers with a remainder.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kFontCopyBuffer,
                                 kFontCopyBuffer + 1, 5 * kFontCopyBuffer + 123}) {
    const std::string font = patterned(size);
    WholeReads source(font);
    RecordingPort port;
    copy_font_bytes(source, port);
    EXPECT_EQ(port.bytes, font) << size;
    EXPECT_LE(port.largest_write, kFontCopyBuffer) << size;
  }
}

// Returns the error by value so that the caller can check its fields. Another kind of exception
// passes through and fails the test.
RunError failure_of(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const RunError& error) {
    return error;
  }
  // Records the failure without ending the test, so a value must still be returned.
  ADD_FAILURE() << "no RunError";
  return {};
}

TEST(FontCopy, FailuresLandAtTheirLocations) {
  RecordingPort port;
  FailingRead unreadable;
  const RunError read = failure_of([&] { copy_font_bytes(unreadable, port); });
  EXPECT_EQ(read.number, 57);
  EXPECT_EQ(read.location, Location::CopyFontFile);

  WholeReads source("font");
  // Set after the read check, with a source that has bytes to give, so that this time the write is
  // what fails.
  port.fail_write = 27;
  const RunError write = failure_of([&] { copy_font_bytes(source, port); });
  EXPECT_EQ(write.number, 27);
  EXPECT_EQ(write.location, Location::CopyFontFile);

  // The file system starts without files, so opening fails with 53 and lands at the location for
  // opening, not the one for copying.
  testing::MemoryFileSystem files;
  const RunError open = failure_of([&] { open_font_file(files, "gone.sfp"); });
  EXPECT_EQ(open.number, 53);
  EXPECT_EQ(open.location, Location::OpenFontFile);
}

}  // namespace
}  // namespace tolvern
