#include "menu/field_sequence.h"

#include <string>
#include <string_view>

#include "errors/run_error.h"
#include "menu/setup_sequence.h"
#include "screen/console.h"
#include "screen/input_field.h"
#include "screen/window_kit.h"

namespace tolvern {
namespace {

using namespace std::string_literals;

enum class Step { Paper, Lines, Check, Page, Orientation, Copies, File, Port, Done };

// Exit keys as the editor takes them: Enter, and a zero byte before the scan
// code of Up (72) or Down (80).
const std::string kEnterDown = "\r\0\x50"s;
const std::string kEnterUpDown = "\r\0\x48\0\x50"s;
const std::string kEnterUp = "\r\0\x48"s;

// The file and port fields keep their 33 columns but take Linux paths and
// printer URIs, far longer than DOS names.
constexpr int kNameLength = 255;

FieldSpec field(std::string_view prompt, int row, int width, int max_length,
                std::string_view allowed, const std::string& exit_keys) {
  FieldSpec spec;
  spec.max_length = max_length;
  spec.width = width;
  spec.allowed = allowed;
  spec.row = row;
  spec.column = 14;
  spec.prompt_attr = color_attribute(15, 3);
  spec.field_attr = color_attribute(3, 0);
  spec.exit_keys = exit_keys;
  spec.options = 0;
  spec.prompt = prompt;
  return spec;
}

const FieldSpec kPaperField = field("Paper Input Control:", 8, 1, 1, "0123", kEnterDown);
const FieldSpec kLinesField = field("      Line Per Inch:", 12, 1, 1, "68", kEnterUpDown);
const FieldSpec kPageField = field("          Page Size:", 13, 2, 2, "0123689", kEnterUpDown);
const FieldSpec kOrientationField = field("        Orientation:", 17, 1, 1, "PpLl", kEnterUpDown);
const FieldSpec kCopiesField = field("   Number of Copies:", 18, 3, 3, "1234567890", kEnterUpDown);
const FieldSpec kFileField = field("      File to Print:", 19, 33, kNameLength, "", kEnterUpDown);
const FieldSpec kPortField = field("       Printer Port:", 20, 33, kNameLength, "", kEnterUp);

// Edits one field; true when it was left with Up.
bool edit(Run& run, const FieldSpec& spec, std::string& value) {
  const FieldResult result = at(Location::MenuFieldKey, [&] {
    return input_field(run.windows().screen(), run.console(), run.editor, spec, value);
  });
  return result.exit_code == key::kUp;
}

// A page size outside the list of codes beeps and becomes letter again.
void check_page_size(Run& run) {
  static constexpr std::string_view kPageSizes = " 1 2 3 26 80 81 90 91 ";
  if (kPageSizes.find(" " + run.settings.page_size + " ") != std::string_view::npos) return;
  run.console().sound(Sound::Beep);
  run.settings.page_size = "2";
}

// The not-found window of the job start stands over the menu until the file
// field is left, whatever the key.
void close_not_found_window(Run& run) {
  if (run.window_count() > 1) run.close_window();
}

Step take(Run& run, Step step) {
  JobSettings& s = run.settings;
  switch (step) {
    case Step::Paper:
      edit(run, kPaperField, s.paper_source);
      return Step::Lines;
    case Step::Lines:
      return edit(run, kLinesField, s.lines_per_inch) ? Step::Paper : Step::Check;
    case Step::Check:
      check_page_size(run);
      return Step::Page;
    case Step::Page:
      return edit(run, kPageField, s.page_size) ? Step::Lines : Step::Orientation;
    case Step::Orientation: {
      const bool up = edit(run, kOrientationField, s.orientation);
      record_orientation_code(s);
      return up ? Step::Check : Step::Copies;
    }
    case Step::Copies:
      if (edit(run, kCopiesField, s.copies)) return Step::Orientation;
      run.setup_sequence = build_setup_sequence(s);
      return Step::File;
    case Step::File: {
      const bool up = edit(run, kFileField, s.file_to_print);
      close_not_found_window(run);
      if (up) return Step::Copies;
      return s.file_to_print.empty() ? Step::File : Step::Port;
    }
    case Step::Port:
      return edit(run, kPortField, s.printer_port) ? Step::File : Step::Done;
    case Step::Done:
      break;
  }
  return Step::Done;
}

void edit_from(Run& run, Step step) {
  while (step != Step::Done) step = take(run, step);
}

}  // namespace

void edit_from_first_field(Run& run) { edit_from(run, Step::Paper); }

void edit_from_file_field(Run& run) { edit_from(run, Step::File); }

}  // namespace tolvern
