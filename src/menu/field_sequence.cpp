#include "menu/field_sequence.h"

#include <string>
#include <string_view>

#include "base/system_names.h"
#include "errors/run_error.h"
#include "menu/menu_fields.h"
#include "menu/setup_sequence.h"
#include "screen/console.h"
#include "screen/input_field.h"
#include "settings/setting_rules.h"

namespace tolvern {
namespace {

enum class Step { Paper, Lines, Check, Page, Orientation, Copies, File, Port, Done };

// Edits one field; true when it was left with Up. F2 shows the preview and
// comes back to the same field.
bool edit(Run& run, const FieldSpec& spec, std::string& value, const PreviewAction& preview) {
  FieldSpec with_preview = spec;
  with_preview.exit_keys.push_back(key::kF2);
  while (true) {
    const int exit_key = at(Location::MenuFieldKey, [&] {
      return input_field(run.windows().screen(), run.console(), run.editor, with_preview, value);
    });
    if (exit_key != key::kF2) return exit_key == key::kUp;
    if (preview) preview(run);
  }
}

// A name field shows the name's cells and gives back its bytes: left as it
// was, the name keeps the bytes it came with (a character with no cell of
// its own shows as the stand-in and must not become one); typed, it is what
// was typed.
bool edit_name(Run& run, const FieldSpec& spec, std::string& name, const PreviewAction& preview) {
  const std::string shown = screen_cells(name);
  std::string cells = shown;
  const auto keep = [&] {
    if (cells != shown) name = name_from_cells(cells);
  };
  // The preview reads the name as it stands in the field.
  const bool up = edit(run, spec, cells, [&](Run& r) {
    keep();
    if (preview) preview(r);
  });
  keep();
  return up;
}

// A page size that is none of the codes beeps and becomes letter again. The
// menu lists eight of them; the options and the configuration may give the
// others (A3, ledger ...), which stay.
void check_page_size(Run& run) {
  if (is_page_size_code(run.settings.page_size)) return;
  run.console().sound(Sound::Beep);
  run.settings.page_size = "2";
}

// The field holds two digits; a code of three (ISO B5's 100) from the options
// gets a field as long as itself, so editing it does not cut it.
FieldSpec page_field_for(const std::string& page_size) {
  FieldSpec spec = kPageField;
  const int length = static_cast<int>(page_size.size());
  if (length > spec.max_length) spec.max_length = spec.width = length;
  return spec;
}

// The not-found window of the job start stands over the menu until the file
// field is left, whatever the key; the window of a port that could not be
// opened, until the port field is left.
void close_message_window(Run& run) {
  if (run.window_count() > 1) run.close_window();
}

Step take(Run& run, Step step, const PreviewAction& preview) {
  JobSettings& s = run.settings;
  switch (step) {
    case Step::Paper:
      edit(run, kPaperField, s.paper_source, preview);
      return Step::Lines;
    case Step::Lines:
      return edit(run, kLinesField, s.lines_per_inch, preview) ? Step::Paper : Step::Check;
    case Step::Check:
      check_page_size(run);
      return Step::Page;
    case Step::Page:
      return edit(run, page_field_for(s.page_size), s.page_size, preview) ? Step::Lines
                                                                          : Step::Orientation;
    case Step::Orientation: {
      const bool up = edit(run, kOrientationField, s.orientation, preview);
      record_orientation_code(s);
      return up ? Step::Check : Step::Copies;
    }
    case Step::Copies:
      if (edit(run, kCopiesField, s.copies, preview)) return Step::Orientation;
      run.setup_sequence = build_setup_sequence(s);
      return Step::File;
    case Step::File: {
      const bool up = edit_name(run, kFileField, s.file_to_print, preview);
      close_message_window(run);
      if (up) return Step::Copies;
      return s.file_to_print.empty() ? Step::File : Step::Port;
    }
    case Step::Port: {
      const bool up = edit_name(run, kPortField, s.printer_port, preview);
      close_message_window(run);
      return up ? Step::File : Step::Done;
    }
    case Step::Done:
      break;
  }
  return Step::Done;
}

void edit_from(Run& run, Step step, const PreviewAction& preview) {
  while (step != Step::Done) step = take(run, step, preview);
}

}  // namespace

void edit_from_first_field(Run& run, const PreviewAction& preview) {
  edit_from(run, Step::Paper, preview);
}

void edit_from_file_field(Run& run, const PreviewAction& preview) {
  edit_from(run, Step::File, preview);
}

void edit_from_port_field(Run& run, const PreviewAction& preview) {
  edit_from(run, Step::Port, preview);
}

}  // namespace tolvern
