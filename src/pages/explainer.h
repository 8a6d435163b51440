#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "pages/pcl_scanner.h"

namespace tolvern::pages {

// Writes one line per command of a PCL stream: its offset, its bytes as sent
// (ESC shown as "ESC") and what it does, with its value. Runs of text and of
// control codes are summarized on one line each; the groups of a combined
// sequence get a line each; data blocks are stepped over by their counts.
class Explainer : private PclHandler {
 public:
  explicit Explainer(std::ostream& out);

  void feed(std::string_view bytes) { scanner_.feed(bytes); }
  void finish();

 private:
  void text(std::string_view bytes, std::uint64_t offset) override;
  void control(char code, std::uint64_t offset) override;
  void escape(char code, std::uint64_t offset) override;
  std::uint64_t group(const PclGroup& group) override;
  void data(std::string_view bytes, std::uint64_t offset) override;
  void malformed(std::string_view bytes, std::uint64_t offset) override;
  void pjl(std::string_view line, std::uint64_t offset) override;

  void flush_text();
  void flush_controls();
  void flush_pending();
  void line(std::uint64_t offset, std::string_view bytes, std::string_view meaning);
  std::string meaning_of(const PclGroup& group);

  std::ostream& out_;
  PclScanner scanner_;
  // A run of text being gathered: where it began, how long it is, its start.
  std::uint64_t text_offset_ = 0;
  std::uint64_t text_count_ = 0;
  std::string text_start_;
  bool text_is_hpgl_ = false;
  // Control codes in a row.
  std::uint64_t controls_offset_ = 0;
  std::string controls_;
  int font_id_ = 0;
  bool in_hpgl_ = false;
  bool transparent_ = false;
};

}  // namespace tolvern::pages
