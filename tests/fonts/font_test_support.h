#pragma once

#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_harness.h"
#include "support/screen_text.h"

namespace tolvern::testing {

inline const std::string kShiftInLine = "\x0f\r\n";

// A font file that holds every byte value, line ends, Ctrl-Z and block lines
// among them, so any parsing or conversion of the copy shows; the tag tells
// the fonts apart.
inline std::string font_bytes(char tag) {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  bytes += "\r\n\\END\\\r\n\x1a\n\\LOAD\\\r";
  bytes.push_back(tag);
  return bytes;
}

// What the printer gets in front of a font with this ID digit.
inline std::string id_command(char digit) {
  return std::string("\x1b*c") + digit + "d5F\r\n";
}

// A complete "\LOAD\" block with these lines between its opening and "\END\".
inline std::string load_block(std::initializer_list<std::string_view> lines) {
  std::string text = "\\LOAD\\\r\n";
  for (const auto line : lines) {
    text += line;
    text += "\r\n";
  }
  return text + "\\END\\\r\n";
}

inline std::string missing_font_report(std::string_view name) {
  return "tolvern: CAN'T FIND " + std::string(name) + " (skipped)";
}

// Table rows print as their name in failure messages, not as raw bytes.
template <class Case>
requires requires(const Case& row) {
  row.name;
}
void PrintTo(const Case& row, std::ostream* out) {
  *out << row.name;
}

inline constexpr int kFontRow = 21;  // the soft-font window's one interior row

// The console of the harness, keeping the soft-font row each time the screen
// is shown or paused on, so the font window can be read between two steps.
class ShownRowConsole : public FakeConsole {
 public:
  std::vector<std::string> shown;

  void present(const CellScreen& screen) override {
    FakeConsole::present(screen);
    shown.emplace_back(testing::row_text(screen, kFontRow));
  }
  void sleep(std::chrono::milliseconds duration, const CellScreen& screen) override {
    FakeConsole::sleep(duration, screen);
    shown.emplace_back(testing::row_text(screen, kFontRow));
  }
};

// In-memory files that can fail to open, or fail after a number of bytes.
class FailingFileSystem : public MemoryFileSystem {
 public:
  struct ReadFailure {
    std::size_t after;
    int number;
  };
  std::map<std::string, int> fail_open;
  std::map<std::string, ReadFailure> fail_read;

  std::unique_ptr<ByteSource> open_read(std::string_view name) override {
    const std::string key(name);
    if (const auto it = fail_open.find(key); it != fail_open.end()) {
      throw SystemFailure{it->second, 0, ""};
    }
    auto source = MemoryFileSystem::open_read(name);
    if (const auto it = fail_read.find(key); it != fail_read.end()) {
      return std::make_unique<FailingSource>(std::move(source), it->second);
    }
    return source;
  }

 private:
  class FailingSource : public ByteSource {
   public:
    FailingSource(std::unique_ptr<ByteSource> inner, ReadFailure failure)
        : inner_(std::move(inner)), failure_(failure) {}
    std::size_t read(std::span<char> buffer) override {
      if (done_ >= failure_.after) throw SystemFailure{failure_.number, 0, ""};
      const std::size_t n =
          inner_->read(buffer.first(std::min(buffer.size(), failure_.after - done_)));
      done_ += n;
      return n;
    }

   private:
    std::unique_ptr<ByteSource> inner_;
    ReadFailure failure_;
    std::size_t done_ = 0;
  };
};

// The program harness with the two hooks above.
using FontHarness = BasicProgramHarness<ShownRowConsole, FailingFileSystem>;

}  // namespace tolvern::testing
