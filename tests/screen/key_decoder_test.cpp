/*
 * Checks how terminal input becomes the editor's key numbers. decode_key takes either a typed
 * character, which turns into its code page 437 byte, or a curses key code, which in general turns
 * into 255 plus a scan code. Characters that can't be used give kRefused, and events that are no
 * keys give nothing. extra_key_sequences lists escape sequences with a key code for each, and
 * those codes go through decode_key as well.
 */
#include "screen/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "screen/console.h"

namespace tolvern {
namespace {

struct CharacterCase {
  char32_t typed;
  int expected;
};

TEST(KeyDecoder, CharactersBecomeTheirCodePage437Codes) {
  const CharacterCase cases[] = {
      {U'a', 97},
      {U'Z', 90},
      {U' ', 32},
      {U'~', 126},
      {U'0', 48},
      {U'\t', key::kTab},
      {U'\x1B', key::kEsc},
      {U'\x19', key::kCtrlY},
      {U'\x7F', key::kBackspace},
      {U'\b', key::kBackspace},  // both Backspace forms
      {U'\r', key::kEnter},
      {U'\n', key::kEnter},  // CR and LF alike
      {U'\u00E9', 130},      // é
      {U'\u00C7', 128},      // Ç
      {U'\u00FF', 152},      // ÿ
      {U'\u2591', 176},      // ░
      {U'\u03C0', 227},      // π
      {U'\u25A0', 254},      // ■
      {U'\u00A3', 156},      // £
  };
  for (const CharacterCase& c : cases) {
    EXPECT_EQ(decode_key(KeyInput::Character, c.typed), c.expected)
        << "U+" << std::hex << static_cast<unsigned>(c.typed);
  }
}

TEST(KeyDecoder, CharactersWithoutACharacterKeyFormAreRefused) {
  // Sharing a byte with a control key is not enough: U+001B gives Esc in the test above, but the
  // arrow drawn for the same byte 27 is refused. The answer is kRefused and not nullopt, so the
  // key press itself is still reported.
  const char32_t cases[] = {
      U'\u20AC',  // € has no code page 437 form
      U'\u4E2D',  // nor has 中
      U'\u00A0',  // no-break space is byte 255, which no character key has
      U'\u2190',  // ← is byte 27 and must not act as Esc
      U'\u266A',  // ♪ is byte 13 and must not act as Enter
      U'\u263A',  // ☺ is byte 1
      U'\u2302',  // ⌂ is byte 127 and must not act as Backspace
      U'\U0001F600',
  };
  for (const char32_t c : cases) {
    EXPECT_EQ(decode_key(KeyInput::Character, c), key::kRefused)
        << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

struct FunctionCase {
  int code;
  int expected;
};

TEST(KeyDecoder, FunctionKeysBecome255PlusTheirScanCode) {
  // Up is 255 + 72 = 327 and Shift-Tab 255 + 15 = 270. Backspace and Enter are the exceptions and
  // give the plain control codes 8 and 13.
  const FunctionCase cases[] = {
      {KEY_UP, 327},          {KEY_DOWN, 335},       {KEY_LEFT, 330},
      {KEY_RIGHT, 332},       {KEY_HOME, 326},       {KEY_END, 334},
      {KEY_IC, 337},          {KEY_DC, 338},         {KEY_BTAB, 270},
      {KEY_BACKSPACE, 8},     {KEY_ENTER, 13},       {KEY_A1, 326},
      {KEY_C1, 334},          {KEY_PPAGE, 255 + 73}, {KEY_NPAGE, 255 + 81},
      {KEY_F(1), 255 + 59},   {KEY_F(10), 255 + 68}, {KEY_F(11), 255 + 133},
      {KEY_F(12), 255 + 134}, {KEY_F(13), 255 + 84},  // Shift-F1
  };
  for (const FunctionCase& c : cases) {
    EXPECT_EQ(decode_key(KeyInput::Function, static_cast<std::uint32_t>(c.code)), c.expected)
        << c.code;
  }
}

TEST(KeyDecoder, EventsThatAreNoKeysGiveNothing) {
  // Curses reports a resize or a mouse event with a key code like those of real keys, so these
  // have to be filtered out here.
  EXPECT_EQ(decode_key(KeyInput::Function, KEY_RESIZE), std::nullopt);
  EXPECT_EQ(decode_key(KeyInput::Function, KEY_MOUSE), std::nullopt);
}

TEST(KeyDecoder, UnknownKeysGetNumbersNoEditorKeyHas) {
  // An unknown key that landed on one of these numbers would act as that key and move the cursor
  // or delete text.
  const std::set<int> editor_keys = {
      key::kBackspace, key::kTab,  key::kEnter, key::kCtrlY, key::kEsc,  key::kShiftTab, key::kHome,
      key::kUp,        key::kLeft, key::kRight, key::kEnd,   key::kDown, key::kIns,      key::kDel};
  for (const int code : {KEY_SUSPEND, KEY_FIND, KEY_SHOME, KEY_SEND, KEY_F(40), KEY_MAX - 1}) {
    const std::optional<int> number =
        decode_key(KeyInput::Function, static_cast<std::uint32_t>(code));
    ASSERT_TRUE(number.has_value()) << code;
    // Characters take the numbers up to 255, so from 256 on a key can't be mistaken for one.
    EXPECT_GE(*number, 256) << code;
    EXPECT_EQ(editor_keys.count(*number), 0u) << code;
  }
  // One catch-all number would pass the checks above, so this makes sure that two unknown keys
  // stay distinct.
  EXPECT_NE(decode_key(KeyInput::Function, KEY_SUSPEND), decode_key(KeyInput::Function, KEY_FIND));
}

struct SequenceCase {
  std::string bytes;
  int expected;
};

// Every form a terminal may send whatever its description says, with the
// editor's number it must come in as.
std::vector<SequenceCase> common_key_forms() {
  // Home, End and the arrows come with both '[' and 'O' after Esc, as terminals can switch between
  // the two. The forms from "Op" to "Oy" are the keypad digits, which must come in as plain
  // characters.
  return {
      {"\033[H", key::kHome},  {"\033OH", key::kHome}, {"\033[1~", key::kHome},
      {"\033[7~", key::kHome}, {"\033[F", key::kEnd},  {"\033OF", key::kEnd},
      {"\033[4~", key::kEnd},  {"\033[8~", key::kEnd}, {"\033[2~", key::kIns},
      {"\033[3~", key::kDel},  {"\033[A", key::kUp},   {"\033OA", key::kUp},
      {"\033[B", key::kDown},  {"\033OB", key::kDown}, {"\033[C", key::kRight},
      {"\033OC", key::kRight}, {"\033[D", key::kLeft}, {"\033OD", key::kLeft},
      {"\033OM", key::kEnter}, {"\033Op", '0'},        {"\033Oq", '1'},
      {"\033Or", '2'},         {"\033Os", '3'},        {"\033Ot", '4'},
      {"\033Ou", '5'},         {"\033Ov", '6'},        {"\033Ow", '7'},
      {"\033Ox", '8'},         {"\033Oy", '9'},        {"\033On", '.'},
      {"\033Ok", '+'},         {"\033Om", '-'},        {"\033Oj", '*'},
      {"\033Oo", '/'},
  };
}

// "Esc_Bracket_A", "Esc_O_p", "Esc_Bracket_1_Tilde".
std::string form_name(const ::testing::TestParamInfo<SequenceCase>& param) {
  std::string name = "Esc";
  // The escape byte is skipped because the name already starts with Esc. '[' and '~' are spelled
  // out, since gtest allows neither in a test name.
  for (const char c : param.param.bytes.substr(1)) {
    name += '_';
    if (c == '[') {
      name += "Bracket";
    } else if (c == '~') {
      name += "Tilde";
    } else {
      name += c;
    }
  }
  return name;
}

class CommonKeyForms : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(CommonKeyForms, AreDefinedOnceAndDecodeToTheEditorsNumber) {
  const SequenceCase& c = GetParam();
  int found = 0;
  // The search goes on after a match, because a form listed a second time might carry another
  // code.
  for (const KeySequence& s : extra_key_sequences()) {
    if (s.bytes != c.bytes) continue;
    ++found;
    EXPECT_EQ(decode_key(KeyInput::Function, static_cast<std::uint32_t>(s.code)), c.expected);
  }
  EXPECT_EQ(found, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, CommonKeyForms, ::testing::ValuesIn(common_key_forms()), form_name);

TEST(KeyDecoder, NoFormIsDefinedBeyondTheCommonOnes) {
  // The forms above are all different and each is found exactly once, so equal sizes leave no room
  // for an extra one.
  EXPECT_EQ(extra_key_sequences().size(), common_key_forms().size());
}

}  // namespace
}  // namespace tolvern
