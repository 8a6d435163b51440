/*
 * Builds the PJL text that frames a print job, and makes file names fit to stand in it. Names are
 * cleaned to plain ASCII first and shortened after, so the cut counts characters and never splits
 * one. The framing functions put a wrapper's strings between quotes as they are, so those must
 * come from the two name functions.
 */
#include "pjl/job_lines.h"

namespace tolvern::pjl {
namespace {

constexpr std::string_view kCut = "...";

// How many bytes the UTF-8 character starting at `text[at]` takes: 0 when
// the bytes there make no valid character.
std::size_t utf8_length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  // C0 and C1 could only begin overlong forms, so they are no lead bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Printable ASCII without the quote that would end the string.
std::string safe_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
      const std::size_t length = utf8_length(text, at);
      out += '?';
      // A broken sequence gives up one byte only, and reading resumes at the next: C3 A9 becomes
      // one "?", C3 41 becomes "?A".
      at += length == 0 ? 1 : length;
      continue;
    }
    if (byte == '"') {
      out += '\'';
    } else if (byte < 0x20 || byte == 0x7F) {
      out += '?';
    } else {
      out += static_cast<char>(byte);
    }
    ++at;
  }
  return out;
}

// The end of the text in `room` characters, "..." standing for its start.
std::string fitted_from_the_left(std::string text, std::size_t room) {
  if (text.size() <= room) return text;
  // In 16 columns a 20-character text keeps its last 13 behind the three dots; `room` must be at
  // least 3, or the subtraction wraps.
  return std::string(kCut) + text.substr(text.size() - (room - kCut.size()));
}

void add_line(std::string& out, std::string_view line) {
  out += line;
  out += '\n';
}

}  // namespace

std::string job_name(std::string_view file) {
  return fitted_from_the_left(safe_characters(file), kNameCharacters);
}

std::string panel_text(std::string_view file) {
  const auto slash = file.find_last_of('/');
  std::string_view last = slash == std::string_view::npos ? file : file.substr(slash + 1);
  // A path ending in a slash has no last part; the whole path is shown instead.
  if (last.empty()) last = file;
  return fitted_from_the_left(safe_characters(last), kPanelColumns);
}

std::string job_header(const Wrapper& wrapper) {
  std::string out(kUel);
  add_line(out, "@PJL");
  add_line(out, "@PJL JOB NAME=\"" + wrapper.name + "\" DISPLAY=\"" + wrapper.display + "\"");
  add_line(out, "@PJL USTATUS JOB=ON");
  if (wrapper.page_reports) add_line(out, "@PJL USTATUS PAGE=ON");
  // Must come before ENTER LANGUAGE, after which the printer reads PCL and no PJL lines.
  if (wrapper.ask_page_count) add_line(out, "@PJL INFO PAGECOUNT");
  add_line(out, "@PJL ENTER LANGUAGE=PCL");
  return out;
}

std::string job_trailer(const Wrapper& wrapper) {
  std::string out(kUel);
  add_line(out, "@PJL EOJ NAME=\"" + wrapper.name + "\"");
  out += kUel;
  return out;
}

std::string page_count_query() {
  std::string out(kUel);
  add_line(out, "@PJL INFO PAGECOUNT");
  out += kUel;
  return out;
}

}  // namespace tolvern::pjl
