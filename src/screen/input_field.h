#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/cell_screen.h"
#include "screen/console.h"

namespace tolvern {

// What the field editor keeps from one edit to the next.
struct EditorState {
  // The mode belongs to the whole program, not to a field: insert when the
  // program starts, then as Ins last switched it.
  bool insert_mode = true;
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
  // The keys that end the edit, as the key numbers of console.h.
  std::vector<int> exit_keys;
  std::string prompt;
};

// Edits `value` (code page 437 bytes) in one field until an exit key: writes
// the prompt, draws the field, and reads keys from `console` until one of the
// spec's exit keys, which it returns. The field stays on `screen` as last
// drawn; the cursor is hidden on return. `editor` carries the insert/overwrite
// mode across calls.
int input_field(CellScreen& screen, Console& console, EditorState& editor, const FieldSpec& spec,
                std::string& value);

}  // namespace tolvern
