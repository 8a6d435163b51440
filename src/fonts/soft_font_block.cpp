#include "fonts/soft_font_block.h"

#include <chrono>
#include <string_view>

#include "base/system_names.h"
#include "base/termination.h"
#include "errors/display_text.h"
#include "errors/run_error.h"
#include "fonts/block_line.h"
#include "fonts/font_copy.h"
#include "fonts/font_id.h"
#include "fonts/plain_path.h"
#include "screen/fitted_text.h"
#include "screen/window_specs.h"

namespace tolvern {
namespace {

// What the printer gets in place of a complete block: SI, back to the primary font.
constexpr std::string_view kShiftIn = "\x0f";
constexpr std::string_view kTooManyFonts = "TOO MANY FONTS, MAXIMUM=9";
constexpr std::chrono::seconds kTooManyFontsPause{3};

enum class FontLineEnd { NextLine, EndJob };

bool is_abort_key(int key) {
  return key == 'A' || key == 'a';
}

// A font is sent only when it can be read to the end: a path that a command
// line would have taken apart, a file that is missing or unreadable, and the
// port itself (a copy into itself would never end) all count as missing.
bool font_file_usable(Run& run, const std::string& path) {
  FileSystem& files = run.files();
  return is_plain_path(path) && files.file_exists(path) && files.file_readable(path) &&
         !files.same_file(run.settings.printer_port, path);
}

void show_downloading(Run& run, std::string_view path) {
  const int columns = run.windows().interior_columns();
  std::string text = fitted_message("DOWNLOADING:", screen_cells(path), "", columns);
  // Covers the whole interior row, whatever the row showed before.
  text.resize(static_cast<std::size_t>(columns), ' ');
  run.windows().window_print(1, 1, text);
  // A large font takes a while; the name is on the screen while it goes out.
  run.show();
}

FontLineEnd stop_at_too_many_fonts(Run& run) {
  run.windows().clear_window();
  run.windows().window_print_centered(1, kTooManyFonts);
  if (run.mode().batch) run.console().report("tolvern: " + std::string(kTooManyFonts));
  at(Location::TooManyFontsPause, [&] { run.pause(kTooManyFontsPause); });
  return FontLineEnd::EndJob;
}

// The ID command, then exactly the bytes of the file. The file is opened
// first, so a file that vanished since the test leaves no ID command without
// its font behind.
void send_font(Run& run, std::int16_t font_count, const std::string& path) {
  const auto font = open_font_file(run.files(), path);
  at(Location::WriteFontId, [&] {
    run.printer->write(font_id_command(font_count));
    run.printer->flush();
  });
  copy_font_bytes(*font, *run.printer);
}

FontLineEnd download_font(Run& run, std::int16_t& font_count, const std::string& path) {
  show_downloading(run, path);
  font_count = next_font_count(font_count);
  if (font_count > kMaxFonts) return stop_at_too_many_fonts(run);
  send_font(run, font_count, path);
  return FontLineEnd::NextLine;
}

FontLineEnd ask_about_missing_font(Run& run, std::int16_t& font_count, std::string_view font_line,
                                   const std::string& path) {
  run.windows().clear_window();
  run.windows().window_print_centered(1, fitted_message("CAN'T FIND ", screen_cells(font_line),
                                                        "PRESS <A>BORT OR <SPACEBAR> TO CONTINUE",
                                                        run.windows().interior_columns()));
  if (run.mode().batch) {
    // No one to ask: the font is skipped as with the space bar.
    run.console().report("tolvern: CAN'T FIND " + display_text(path) + " (skipped)");
  } else {
    const int key = at(Location::FontPromptKey, [&] { return run.wait_key(); });
    if (is_abort_key(key)) return FontLineEnd::EndJob;
  }
  // The missing font's ID is used up, so the fonts after it keep their numbers.
  font_count = next_font_count(font_count);
  return FontLineEnd::NextLine;
}

FontLineEnd run_font_line(Run& run, std::int16_t& font_count, std::string_view font_line) {
  const std::string path = run.font_path + std::string(font_line);
  // From here on the error trap's file message names the last font file.
  run.font_file_in_use = path;
  if (font_file_usable(run, path)) return download_font(run, font_count, path);
  return ask_about_missing_font(run, font_count, font_line, path);
}

void end_block(Run& run, std::string& current_line) {
  run.close_window();
  current_line = kShiftIn;
  at(Location::BlockEndBeep, [&] { run.console().sound(Sound::Beep); });
}

}  // namespace

FontBlockEnd run_soft_font_block(Run& run, std::int16_t& font_count, std::string& current_line) {
  run.open_window(kSoftFontWindow);
  std::string line;
  line.reserve(LineReader::kMaxLine);
  while (at(Location::ReadFontBlock, [&] { return run.text->next(line); })) {
    throw_if_terminated();
    switch (classify_block_line(line)) {
      case BlockLine::End:
        end_block(run, current_line);
        return FontBlockEnd::Returned;
      case BlockLine::FontPath:
        run.font_path = font_path_from_line(line);
        break;
      case BlockLine::FontName:
        if (run_font_line(run, font_count, line) == FontLineEnd::EndJob) {
          return FontBlockEnd::EndJob;
        }
        break;
    }
  }
  // The file ended inside the block: the "\LOAD\" line is printed as text.
  run.close_window();
  return FontBlockEnd::Returned;
}

FontBlockEnd pass_over_soft_font_block(Run& run, LineReader& text, std::string& font_path,
                                       std::int16_t& font_count, std::string& current_line) {
  std::string line;
  line.reserve(LineReader::kMaxLine);
  while (text.next(line)) {
    switch (classify_block_line(line)) {
      case BlockLine::End:
        current_line = kShiftIn;
        return FontBlockEnd::Returned;
      case BlockLine::FontPath:
        font_path = font_path_from_line(line);
        break;
      case BlockLine::FontName: {
        const bool usable = font_file_usable(run, font_path + line);
        font_count = next_font_count(font_count);
        if (usable && font_count > kMaxFonts) return FontBlockEnd::EndJob;
        break;
      }
    }
  }
  return FontBlockEnd::Returned;
}

}  // namespace tolvern
