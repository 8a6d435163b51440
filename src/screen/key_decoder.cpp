#include "screen/key_decoder.h"

#include <curses.h>

#include <array>

#include "base/cp437.h"
#include "screen/console.h"

namespace tolvern {
namespace {

constexpr int kExtended = 255;  // an extended key is this plus its PC scan code

constexpr int extended(int scan_code) {
  return kExtended + scan_code;
}

// The PC scan codes of keys that have one, for the keys the editor does not
// use (page keys, function keys); the editor's own keys come from console.h.
constexpr int kPageUp = extended(73);
constexpr int kPageDown = extended(81);
constexpr int kKeypadCentre = extended(76);
constexpr int kCtrlAt = extended(3);  // Ctrl-@ / Ctrl-Space: the PC's NUL key
constexpr int kF1 = extended(59);     // F1 to F10 run on from here
constexpr int kShiftF1 = extended(84);
constexpr int kF11 = extended(133);
constexpr int kF12 = extended(134);
constexpr int kShiftF11 = extended(135);
constexpr int kShiftF12 = extended(136);

// The keypad's digits and signs in application mode have no library key
// code of their own that every terminal description names; they are given
// codes past the library's, one per character they type.
constexpr int kKeypadBase = KEY_MAX + 1;
constexpr int kKeypadEnd = kKeypadBase + 128;

constexpr int keypad(char typed) {
  return kKeypadBase + typed;
}

constexpr int kDelete = 127;
constexpr int kLineFeed = 10;
constexpr int kFirstHighByte = 128;
constexpr int kNonBreakingSpace = 255;  // byte 255 as a key would read as an extended key

std::optional<int> decode_character(std::uint32_t code) {
  switch (code) {
    case 0:
      return kCtrlAt;
    case key::kBackspace:
    case kDelete:
      return key::kBackspace;
    case key::kEnter:
    case kLineFeed:
      return key::kEnter;
    default:
      break;
  }
  if (code < kFirstHighByte) return static_cast<int>(code);
  const std::optional<std::uint8_t> byte = unicode_to_cp437(static_cast<char32_t>(code));
  if (!byte || *byte < kFirstHighByte || *byte == kNonBreakingSpace) return key::kRefused;
  return *byte;
}

int function_key_number(int n) {
  if (n >= 1 && n <= 10) return kF1 + (n - 1);
  if (n == 11) return kF11;
  if (n == 12) return kF12;
  // Terminals of the xterm family send Shift with F1-F12 as F13-F24.
  if (n >= 13 && n <= 22) return kShiftF1 + (n - 13);
  if (n == 23) return kShiftF11;
  if (n == 24) return kShiftF12;
  return key::kUnknownBase + KEY_F(n);
}

std::optional<int> decode_function(int code) {
  switch (code) {
    case KEY_UP:
      return key::kUp;
    case KEY_DOWN:
      return key::kDown;
    case KEY_LEFT:
      return key::kLeft;
    case KEY_RIGHT:
      return key::kRight;
    case KEY_HOME:
    case KEY_A1:
      return key::kHome;
    case KEY_END:
    case KEY_C1:
      return key::kEnd;
    case KEY_IC:
      return key::kIns;
    case KEY_DC:
      return key::kDel;
    case KEY_BTAB:
      return key::kShiftTab;
    case KEY_BACKSPACE:
      return key::kBackspace;
    case KEY_ENTER:
      return key::kEnter;
    case KEY_PPAGE:
    case KEY_A3:
      return kPageUp;
    case KEY_NPAGE:
    case KEY_C3:
      return kPageDown;
    case KEY_B2:
      return kKeypadCentre;
    case KEY_RESIZE:
    case KEY_MOUSE:
      return std::nullopt;
    default:
      break;
  }
  if (code >= kKeypadBase && code < kKeypadEnd) return code - kKeypadBase;
  if (code >= KEY_F(1) && code <= KEY_F(63)) return function_key_number(code - KEY_F0);
  return key::kUnknownBase + code;
}

// Both cursor-key modes are taken, since a terminal may ignore the switch to
// application mode; the keypad's application forms (ESC O M for its Enter,
// ESC O p .. y for its digits) are missing from many descriptions (tmux's
// has no Enter), so without these they would type "OM" or letters.
constexpr std::array kExtraSequences{
    KeySequence{"\033[H", KEY_HOME},    KeySequence{"\033OH", KEY_HOME},
    KeySequence{"\033[1~", KEY_HOME},   KeySequence{"\033[7~", KEY_HOME},
    KeySequence{"\033[F", KEY_END},     KeySequence{"\033OF", KEY_END},
    KeySequence{"\033[4~", KEY_END},    KeySequence{"\033[8~", KEY_END},
    KeySequence{"\033[2~", KEY_IC},     KeySequence{"\033[3~", KEY_DC},
    KeySequence{"\033[A", KEY_UP},      KeySequence{"\033OA", KEY_UP},
    KeySequence{"\033[B", KEY_DOWN},    KeySequence{"\033OB", KEY_DOWN},
    KeySequence{"\033[C", KEY_RIGHT},   KeySequence{"\033OC", KEY_RIGHT},
    KeySequence{"\033[D", KEY_LEFT},    KeySequence{"\033OD", KEY_LEFT},
    KeySequence{"\033OM", KEY_ENTER},   KeySequence{"\033Op", keypad('0')},
    KeySequence{"\033Oq", keypad('1')}, KeySequence{"\033Or", keypad('2')},
    KeySequence{"\033Os", keypad('3')}, KeySequence{"\033Ot", keypad('4')},
    KeySequence{"\033Ou", keypad('5')}, KeySequence{"\033Ov", keypad('6')},
    KeySequence{"\033Ow", keypad('7')}, KeySequence{"\033Ox", keypad('8')},
    KeySequence{"\033Oy", keypad('9')}, KeySequence{"\033On", keypad('.')},
    KeySequence{"\033Ok", keypad('+')}, KeySequence{"\033Om", keypad('-')},
    KeySequence{"\033Oj", keypad('*')}, KeySequence{"\033Oo", keypad('/')},
};

}  // namespace

std::optional<int> decode_key(KeyInput input, std::uint32_t code) {
  if (input == KeyInput::Character) return decode_character(code);
  return decode_function(static_cast<int>(code));
}

std::span<const KeySequence> extra_key_sequences() {
  return kExtraSequences;
}

}  // namespace tolvern
