#pragma once

#include <cstdint>
#include <string>

#include "screen/cell_screen.h"
#include "screen/console.h"

namespace tolvern {

// What the field editor keeps from one edit to the next.
struct EditorState {
  // The mode belongs to the whole program, not to a field: insert when the
  // program starts, then as Ins last switched it.
  bool insert_mode = true;
  // Asked of the console once at start-up: a terminal without colours counts as
  // a monochrome adapter. Only the terminal's drawing of the cursor shapes
  // depends on it; the editor just sets Underline or Block.
  bool monochrome = false;
};

// The arguments of one edit that the edit never changes.
struct FieldSpec {
  int max_length = 1;  // the value is cut to this when the edit starts
  int width = 1;       // screen columns; a longer value scrolls sideways inside them
  // The characters that may be typed; a letter is also accepted when only its
  // other case is listed. Empty: every character from 32 to 254.
  std::string allowed;
  int row = 1;     // of the prompt and the field, counted from 1
  int column = 1;  // of the prompt; the field starts right after the prompt
  std::uint8_t prompt_attr = 7;
  std::uint8_t field_attr = 7;
  // The keys that end the edit, as bytes: a byte stands for the character key
  // of that code (13 for Enter); a zero byte and the byte after it stand for
  // the extended key of that scan code ("\0\x48" for Up). Build it with an
  // explicit length or a std::string literal, since it holds zero bytes.
  std::string exit_keys;
  int options = 0;  // 0 in every edit the program makes
  std::string prompt;
};

struct FieldResult {
  // -1 when the value on return differs from the value at the start (after
  // the cut to the maximum length), else 0.
  int changed = 0;
  // The key number of the exit key: its character code for a character key,
  // 255 + scan code for an extended key (Up 327, Down 335).
  int exit_code = 0;
};

// Edits `value` (code page 437 bytes) in one field until an exit key: writes
// the prompt, draws the field, and reads keys from `console` until one of the
// spec's exit keys. The field stays on `screen` as last drawn; the cursor is
// hidden on return. `editor` carries the insert/overwrite mode across calls.
FieldResult input_field(CellScreen& screen, Console& console, EditorState& editor,
                        const FieldSpec& spec, std::string& value);

}  // namespace tolvern
