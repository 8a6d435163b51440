#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tolvern {

// How the terminal library handed over one key: a typed character (a Unicode
// code point) or one of its function-key codes (KEY_HOME and the like).
enum class KeyInput { Character, Function };

namespace key {
// A typed character without a code page 437 form, or one whose byte is no
// character key (a control-code glyph such as ← would otherwise read as Esc).
// No editor key has this number, so the editor answers it as any key it does
// not know: with the error sound.
inline constexpr int kRefused = 0;
// A terminal key with no PC counterpart: this plus the library's key code.
// Far above every key the program looks for.
inline constexpr int kUnknownBase = 0x1000;
}  // namespace key

// The editor's number for one key press, or nothing for an event that is no
// key at all (a resize, a mouse report).
std::optional<int> decode_key(KeyInput input, std::uint32_t code);

// Home, End, Ins, Del and the arrows in every common form, and the keypad's
// Enter, digits and signs in application mode, with the library key code
// each one stands for (decode_key turns it into the editor's number).
// Defined with the library at start-up, so these keys work whatever the
// terminal description says (tmux and screen send the "~" forms).
struct KeySequence {
  std::string_view bytes;
  int code;
};
std::span<const KeySequence> extra_key_sequences();

}  // namespace tolvern
