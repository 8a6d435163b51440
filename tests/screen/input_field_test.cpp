/*
 * Drives the field editor with scripted keys and checks the value, the exit key, the sounds and
 * the screens shown. A FieldSpec, either one of the menu's or one built by field(), goes through
 * EditorHarness::edit, which runs it against a console that takes a snapshot at every wait. The
 * key table covers what keys do to the value; the tests after it use the snapshots to check
 * colours, scrolling and the cursor. A script has to end in one of the field's exit keys, and no
 * earlier key may be one.
 */
#include "screen/input_field.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "menu/menu_fields.h"
#include "support/fake_console.h"
#include "support/screen_text.h"

namespace tolvern {
namespace {

using namespace key;

constexpr std::uint8_t kPromptAttr = 0x3F;  // white on cyan
constexpr std::uint8_t kFieldAttr = 0x03;   // cyan on black
// Neither the prompt nor the field uses this attribute, so a cell drawn too far to the left or
// right shows up as a changed background.
constexpr Cell kBackground{'#', 0x70};      // what lies on the screen before the edit
constexpr int kMenuColumn = 14;
constexpr int kFieldColumn = 34;  // after a 20-character prompt at column 14

// Builds a field for cases the menu's own fields don't cover. max_length limits the value and
// width the cells it is shown in; where the value may be longer than the width, the text scrolls.
FieldSpec field(int max_length, int width, std::string allowed, std::vector<int> exit_keys,
                int row = 1, std::string prompt = "Value:") {
  FieldSpec spec;
  spec.max_length = max_length;
  spec.width = width;
  spec.allowed = std::move(allowed);
  spec.row = row;
  spec.column = kMenuColumn;
  spec.prompt_attr = kPromptAttr;
  spec.field_attr = kFieldAttr;
  spec.exit_keys = std::move(exit_keys);
  spec.prompt = std::move(prompt);
  return spec;
}

// The menu's own fields; the file and port fields take up to 255 characters.
const FieldSpec& kPaper = kPaperField;
// Binding a reference reads nothing from the field, so these names don't depend on the menu's
// fields having been built already.
const FieldSpec& kPageSize = kPageField;
const FieldSpec& kOrientation = kOrientationField;
const FieldSpec& kCopies = kCopiesField;
const FieldSpec& kFile = kFileField;
const FieldSpec& kPort = kPortField;

// Remembers the screen shown and the number of sounds made at every wait, so
// that each sound can be pinned to the key that caused it.
class RecordingConsole : public testing::FakeConsole {
 public:
  // Both vectors get one entry per wait, so entry i of each belongs to the moment when key i of
  // the script was about to be read.
  std::vector<CellScreen> shown;
  std::vector<std::size_t> sounds_at_wait;

  // The snapshot is taken before the base class hands over the key. shown[0] is therefore the
  // first drawing with no key handled yet, and shown[1] is the result of the first key.
  int wait_key(const CellScreen& screen) override {
    shown.push_back(screen);
    sounds_at_wait.push_back(sounds.size());
    return FakeConsole::wait_key(screen);
  }

  // The index of the scripted key behind every sound, in order.
  std::vector<int> sounding_keys() const {
    std::vector<int> result;
    // Sounds counted between wait i and the next wait were made while key i was handled; for the
    // last wait, the final total closes the range. With counts 0, 1, 1 at three waits and one
    // sound in all, the result is {0}. A key that sounds twice is listed twice.
    for (std::size_t i = 0; i < sounds_at_wait.size(); ++i) {
      const std::size_t until =
          i + 1 < sounds_at_wait.size() ? sounds_at_wait[i + 1] : sounds.size();
      for (std::size_t s = sounds_at_wait[i]; s < until; ++s) result.push_back(static_cast<int>(i));
    }
    return result;
  }
};

// Gives only the characters of the cells; attributes have to be checked separately through at().
std::string text_at(const CellScreen& screen, int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c)
    text.push_back(static_cast<char>(screen.at(row, c).ch));
  return text;
}

// A screen, a console and the editor's lasting state, as the program holds them.
class EditorHarness {
 protected:
  EditorHarness() { screen.fill(kBackground.ch, kBackground.attr); }

  // Runs one edit on the given keys and returns the key that ended it. The value is changed in
  // place, so the caller's string holds the result afterwards.
  int edit(const FieldSpec& spec, std::string& value, std::vector<int> keys) {
    // A new console drops the snapshots and sounds of the previous edit. The screen and the editor
    // state carry over on purpose, as a test with two edits relies on the mode set in the first.
    console = RecordingConsole{};
    console.keys.assign(keys.begin(), keys.end());
    const int exit_key = input_field(screen, console, editor, spec, value);
    EXPECT_TRUE(console.keys.empty()) << "the edit ended before its last key";
    // An edit makes no other kind of sound, so the key table needs to record only which keys
    // sounded.
    for (const Sound sound : console.sounds) EXPECT_EQ(sound, Sound::ErrorSound);
    return exit_key;
  }

  CellScreen screen;
  RecordingConsole console;
  EditorState editor;
};

// --- One row per key scenario: start value, keys (the last one ends the
// edit), and what comes out.

struct KeyCase {
  const char* name;
  FieldSpec spec;
  std::string start;
  bool overwrite;  // start in overwrite mode
  std::vector<int> keys;
  std::string want_value;
  // A sound doesn't always mean a refusal. A character typed on the last position while the end
  // warning is set sounds and is still taken, like the '1' that makes "91" in
  // PageSizeSecondDigitSounds.
  std::vector<int> want_sounding_keys;  // indexes into keys
};

class KeyScenario : public EditorHarness, public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyScenario, ValueSoundsAndExit) {
  const KeyCase& c = GetParam();
  editor.insert_mode = !c.overwrite;
  std::string value = c.start;
  const int exit_key = edit(c.spec, value, c.keys);
  EXPECT_EQ(value, c.want_value);
  EXPECT_EQ(console.sounding_keys(), c.want_sounding_keys);
  // The script has been used up by now, so the key that ended the edit must be its last one.
  EXPECT_EQ(exit_key, c.keys.back());
}

// Short enough to fill up. Inserting into "ab   " pushes out a trailing blank and gives "Xab  ",
// while "abcde" has no blank to give up and refuses the character.
const FieldSpec kFive = field(5, 5, "", {kEnter});
const FieldSpec kTen = field(10, 10, "", {kEnter});

// Built when the suite is set up, after the menu's fields exist.
std::vector<KeyCase> key_cases() {
  // A character typed first replaces the whole start value, so '5', '0', '0' on "1" gives "500"
  // and not "1500" cut short. A refused key leaves this replacement pending, while Left, Home,
  // Tab, Backspace and Del end it, even where Tab or Del has nothing to do. That is why many rows
  // begin with Home or Left: the next character is then an edit inside the old value.
  return {
      // One-character fields: the cursor starts on the last position.
      {"PaperDigitReplacesWithSound", kPaper, "0", false, {'2', kEnter}, "2", {0}},
      {"PaperFullRefusesInInsertMode", kPaper, "0", false, {'2', '3', kEnter}, "2", {0, 1}},
      {"PaperOverwriteReplacesWithSound", kPaper, "0", true, {'2', '3', kEnter}, "3", {0, 1}},
      {"PaperDigitNotListedRefused", kPaper, "0", false, {'4', kEnter}, "0", {0}},
      {"PaperDelClearsEndWarning", kPaper, "0", false, {kDel, '2', kEnter}, "2", {}},
      {"PageSizeSecondDigitSounds", kPageSize, "2", false, {'9', '1', kEnter}, "91", {1}},
      {"CopiesThreeDigitsQuiet", kCopies, "1", false, {'5', '0', '0', kEnter}, "500", {}},
      {"CopiesFourthDigitRefused", kCopies, "1", false, {'5', '0', '0', '7', kEnter}, "500", {3}},
      {"CopiesLetterRefused", kCopies, "1", false, {'x', kEnter}, "1", {0}},
      {"CopiesLetterKeepsReplacement", kCopies, "1", false, {'x', '7', kEnter}, "7", {0}},
      // Keys that end no edit here.
      {"PaperUpIsNoExitKey", kPaper, "0", false, {kUp, kEnter}, "0", {0}},
      {"PortDownIsNoExitKey", kPort, "LPT1:", false, {kDown, kUp}, "LPT1:", {0}},
      {"EscOnlySounds", kCopies, "1", false, {kEsc, kEnter}, "1", {0}},
      {"EscKeepsReplacement", kCopies, "1", false, {kEsc, '7', kEnter}, "7", {0}},
      {"OtherKeysSound", kFile, "", false, {10, 31, 255, 256, 315, kEnter}, "", {0, 1, 2, 3, 4}},
      // Clearing.
      {"CtrlYThenUp", kPageSize, "2", false, {kCtrlY, kUp}, "", {}},
      {"CtrlYAfterHome", kFile, "abc", false, {kHome, kCtrlY, 'x', 'y', kEnter}, "xy", {}},
      // Cursor movement.
      {"LeftOnFirstPositionSounds", kCopies, "1", false, {kLeft, kLeft, '5', kEnter}, "51", {1}},
      {"LeftThenTyping", kFile, "abc", false, {kLeft, 'X', kEnter}, "abXc", {}},
      {"HomeThenTypingEditsInPlace", kFile, "abc", false, {kHome, 'X', kEnter}, "Xabc", {}},
      {"EndSkipsTrailingBlanks", kFile, "ab  ", false, {kHome, kEnd, 'X', kEnter}, "abX  ", {}},
      {"StartSkipsTrailingBlanks", kFile, "ab  ", false, {kRight, 'X', kEnter}, "ab X ", {}},
      {"RightOnCharacter", kFile, "abc", false, {kHome, kRight, 'X', kEnter}, "aXbc", {}},
      {"RightAfterEndSounds", kFile, "abc", false, {kRight, 'x', kEnter}, "x", {0}},
      {"RightOnMaxLengthSounds",
       kCopies,
       "123",
       false,
       {kHome, kRight, kRight, kRight, kEnter},
       "123",
       {3}},
      {"TabFivePositions",
       kFile,
       "abcdefghijkl",
       false,
       {kHome, kTab, 'X', kEnter},
       "abcdeXfghijkl",
       {}},
      {"TabStopsAfterLastCharacter",
       kFile,
       "abcdefgh",
       false,
       {kHome, kTab, kTab, 'X', kEnter},
       "abcdefghX",
       {}},
      {"TabStopsOnMaxLength", kCopies, "123", true, {kHome, kTab, '9', kEnter}, "129", {}},
      {"TabAfterEndIsQuiet", kFile, "abc", false, {kTab, 'd', kEnter}, "abcd", {}},
      {"ShiftTabFivePositions",
       kFile,
       "abcdefghijkl",
       false,
       {kShiftTab, 'X', kEnter},
       "abcdefgXhijkl",
       {}},
      {"ShiftTabStopsOnFirstPosition", kFile, "abc", false, {kShiftTab, 'X', kEnter}, "Xabc", {}},
      {"ShiftTabOnFirstPositionIsQuiet",
       kFile,
       "abc",
       false,
       {kHome, kShiftTab, 'X', kEnter},
       "Xabc",
       {}},
      // Deleting.
      {"BackspaceOnFirstPositionSounds",
       kFile,
       "abc",
       false,
       {kHome, kBackspace, kEnter},
       "abc",
       {1}},
      {"BackspaceTwice", kFile, "abc", false, {kBackspace, kBackspace, kEnter}, "a", {}},
      {"BackspaceInside", kFile, "abc", false, {kLeft, kBackspace, kEnter}, "ac", {}},
      {"BackspaceEndsReplacement", kCopies, "12", false, {kBackspace, '5', kEnter}, "15", {}},
      {"DelAfterEndChangesNothing", kFile, "abc", false, {kDel, kEnter}, "abc", {}},
      {"DelAfterEndEndsReplacement", kFile, "abc", false, {kDel, 'd', kEnter}, "abcd", {}},
      {"DelUnderCursor", kFile, "abc", false, {kHome, kDel, kEnter}, "bc", {}},
      // Insert and overwrite.
      {"InsTogglesToOverwrite", kFile, "abc", false, {kHome, kIns, 'X', kEnter}, "Xbc", {}},
      {"OverwriteInside", kFile, "abc", true, {kHome, 'X', 'Y', kEnter}, "XYc", {}},
      {"OverwriteAppendsAfterEnd", kFile, "abc", true, {kDel, 'd', kEnter}, "abcd", {}},
      {"InsertDropsTrailingBlank", kFive, "ab   ", false, {kHome, 'X', kEnter}, "Xab  ", {}},
      {"InsertRefusedWhenFull", kFive, "abcde", false, {kHome, 'X', kEnter}, "abcde", {1}},
      // The end-warned flag: a key arriving before the last position clears it,
      // so the first character placed on the last position is quiet.
      {"KeyBeforeLastPositionClearsWarning",
       kCopies,
       "123",
       true,
       {kLeft, kRight, '9', '8', kEnter},
       "128",
       {3}},
      // A value longer than the field's maximum is cut when the edit starts.
      {"RestoredValueIsUnchanged", kFile, "abc", false, {kHome, kDel, 'a', kEnter}, "abc", {}},
      {"CutValueIsUnchanged", kCopies, "12345", false, {kEnter}, "123", {}},
      // Allowed characters and their case.
      {"OrientationLowerCase", kOrientation, "P", false, {'l', kEnter}, "l", {0}},
      {"OrientationOtherLetterRefused", kOrientation, "P", false, {'x', kEnter}, "P", {0}},
      {"UpperListAcceptsLowerCase",
       field(3, 3, "PL", {kEnter}),
       "",
       false,
       {'p', 'l', kEnter},
       "pl",
       {}},
      {"LowerListAcceptsUpperCase",
       field(3, 3, "pl", {kEnter}),
       "",
       false,
       {'P', 'L', kEnter},
       "PL",
       {}},
      {"CaseRuleOnlyForLetters",
       field(3, 3, "@[", {kEnter}),
       "",
       false,
       {'`', '{', '@', kEnter},
       "@",
       {0, 1}},
      {"EmptyListTakesEveryByte",
       kFile,
       "",
       false,
       {0x84, 0xFE, 127, ' ', kEnter},
       "\x84\xFE\x7F ",
       {}},
      // Exit keys.
      {"TypedCharacterThenDownEnds",
       field(10, 10, "", {kEnter, kDown}),
       "",
       false,
       {'P', kDown},
       "P",
       {}},
      {"EnterNotListedSounds", field(10, 10, "", {kUp}), "", false, {'H', kEnter, kUp}, "H", {1}},
      {"CharacterExitKeyComesFirst", field(10, 10, "", {'q'}), "", false, {'a', 'q'}, "a", {}},
      {"EditingKeyAsExitKey", field(10, 10, "", {kLeft}), "abc", false, {kLeft}, "abc", {}},
      {"ExitKeyAtStartKeepsValue", kTen, "abc", false, {kEnter}, "abc", {}},
  };
}

// The row's name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores, or gtest rejects it.
INSTANTIATE_TEST_SUITE_P(InputField, KeyScenario, ::testing::ValuesIn(key_cases()),
                         [](const ::testing::TestParamInfo<KeyCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// --- What the screen shows.

class InputFieldScreen : public EditorHarness, public ::testing::Test {};

TEST_F(InputFieldScreen, PromptThenFieldInTheirAttributes) {
  std::string value = "0";
  edit(kPaper, value, {kEnter});
  ASSERT_EQ(console.shown.size(), 1u);
  const CellScreen& shown = console.shown[0];
  // The 20 prompt characters cover columns 14 to 33 and the one-cell field column 34, so columns
  // 13 and 35 must still show the background.
  EXPECT_EQ(shown.at(8, kMenuColumn - 1), kBackground);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(shown.at(8, kMenuColumn + i),
              (Cell{static_cast<std::uint8_t>(kPaper.prompt[i]), kPromptAttr}))
        << "prompt column " << kMenuColumn + i;
  }
  EXPECT_EQ(shown.at(8, kFieldColumn), (Cell{'0', kFieldAttr}));
  EXPECT_EQ(shown.at(8, kFieldColumn + 1), kBackground);
  // The field's only position is also its last, so the cursor stands on the '0' and not after it.
  EXPECT_EQ(shown.cursor, (Cursor{8, kFieldColumn, CursorShape::Underline, true}));
}

TEST_F(InputFieldScreen, ShortValueFilledWithBlanksToTheWidth) {
  std::string value = "1";
  edit(kCopies, value, {kEnter});
  const CellScreen& shown = console.shown[0];
  for (int c = kFieldColumn; c < kFieldColumn + 3; ++c) {
    EXPECT_EQ(shown.at(18, c).attr, kFieldAttr) << "column " << c;
  }
  EXPECT_EQ(text_at(shown, 18, kFieldColumn, 3), "1  ");
  EXPECT_EQ(shown.at(18, kFieldColumn + 3), kBackground);
  // One character of three is filled, which leaves a position after the end for the cursor.
  EXPECT_EQ(shown.cursor.column, kFieldColumn + 1);
}

TEST_F(InputFieldScreen, LongValueScrollsInsideTheField) {
  const std::string name = "/home/printing/reports/2024/quarterly.tx";  // 40 characters
  ASSERT_EQ(name.size(), 40u);
  std::string value = name;
  edit(kFile, value, {kBackspace, kHome, kEnd, kEnter});
  ASSERT_EQ(console.shown.size(), 4u);
  // The field is 33 cells wide, columns 34 to 66. With 40 characters the cursor starts on position
  // 41, so positions 9 to 41 are in view and the first eight are scrolled off.
  const int last_column = kFieldColumn + 32;

  // The cursor after the end: the last 32 characters and a blank under the cursor.
  EXPECT_EQ(text_at(console.shown[0], 19, kFieldColumn, 33), name.substr(8) + " ");
  EXPECT_EQ(console.shown[0].cursor.column, last_column);
  EXPECT_EQ(console.shown[0].at(19, last_column + 1), kBackground);

  // Backspace pulls the text in from the left: characters 8 to 39 stay in view.
  EXPECT_EQ(text_at(console.shown[1], 19, kFieldColumn, 33), name.substr(7, 32) + " ");
  // The cursor went from position 41 to 40, but the view moved along with it, so its column on the
  // screen is the same.
  EXPECT_EQ(console.shown[1].cursor.column, last_column);

  // Home brings the start back into view.
  EXPECT_EQ(text_at(console.shown[2], 19, kFieldColumn, 33), name.substr(0, 33));
  EXPECT_EQ(console.shown[2].cursor.column, kFieldColumn);

  // End scrolls just far enough to show the position after the end.
  EXPECT_EQ(text_at(console.shown[3], 19, kFieldColumn, 33), name.substr(7, 32) + " ");
  EXPECT_EQ(console.shown[3].cursor.column, last_column);
}

TEST_F(InputFieldScreen, LeftScrollsOneColumnAtTheLeftEdge) {
  std::string value(40, 'a');
  // Neighbouring cells get different letters, because in a run of equal ones a view shifted by one
  // column would look the same.
  for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<char>('A' + i % 26);
  std::vector<int> keys(33, kLeft);  // from position 41 to 8, one left of the first visible 9
  keys.push_back(kEnter);
  edit(kFile, value, keys);
  // After 32 Lefts the cursor has walked from position 41 to 9, the first one in view, without any
  // scrolling. The 33rd key has no column left to move into, so the view shifts instead.
  const CellScreen& before = console.shown[32];
  const CellScreen& after = console.shown[33];
  EXPECT_EQ(before.cursor.column, kFieldColumn);
  EXPECT_EQ(text_at(before, 19, kFieldColumn, 33), value.substr(8, 32) + " ");
  EXPECT_EQ(after.cursor.column, kFieldColumn);
  EXPECT_EQ(text_at(after, 19, kFieldColumn, 33), value.substr(7, 33));
}

TEST_F(InputFieldScreen, ValueOfMaxLengthPutsCursorOnItsLastCharacter) {
  FieldSpec dos_file = kFile;
  // The maximum now equals the length of the value, so there is no position after the end. The
  // cursor starts on character 64, and the 33 cells show characters 32 to 64, which is substr(31).
  dos_file.max_length = 64;
  std::string value;
  for (int i = 0; i < 64; ++i) value.push_back(static_cast<char>('0' + i % 10));
  // A letter that occurs once among the repeating digits proves that the cell under the cursor is
  // the last character and not one ten places earlier.
  value.back() = 'Z';
  edit(dos_file, value, {kRight, kEnter});
  const CellScreen& shown = console.shown[0];
  EXPECT_EQ(shown.cursor.column, kFieldColumn + 32);
  EXPECT_EQ(shown.at(19, shown.cursor.column).ch, 'Z');
  EXPECT_EQ(text_at(shown, 19, kFieldColumn, 33), value.substr(31));
  // Nothing lies right of the 64th character to move onto.
  EXPECT_EQ(console.sounding_keys(), std::vector<int>{0});
}

TEST_F(InputFieldScreen, CursorShapeFollowsTheMode) {
  std::string value = "abc";
  edit(kFile, value, {kIns, kIns, kEnter});
  ASSERT_EQ(console.shown.size(), 3u);
  EXPECT_EQ(console.shown[0].cursor, (Cursor{19, kFieldColumn + 3, CursorShape::Underline, true}));
  EXPECT_EQ(console.shown[1].cursor, (Cursor{19, kFieldColumn + 3, CursorShape::Block, true}));
  EXPECT_EQ(console.shown[2].cursor, (Cursor{19, kFieldColumn + 3, CursorShape::Underline, true}));
  // The two presses of Ins cancel out, and the result is read from the editor state, which
  // outlives the edit.
  EXPECT_TRUE(editor.insert_mode);
}

TEST_F(InputFieldScreen, ModeIsKeptFromFieldToField) {
  std::string file = "abc";
  edit(kFile, file, {kIns, kEnter});
  EXPECT_FALSE(editor.insert_mode);

  std::string copies = "123";
  edit(kCopies, copies, {kHome, '9', kEnter});
  // Overwriting turns the '1' into '9'. In insert mode the key would have been refused, as the
  // three positions are full and the last is not blank.
  EXPECT_EQ(copies, "923");
  // The first drawing already has the block cursor, so the mode applies before any key is read in
  // the second field.
  EXPECT_EQ(console.shown[0].cursor.shape, CursorShape::Block);
}

TEST_F(InputFieldScreen, FieldStaysAsLastDrawnWithTheCursorHidden) {
  std::string value = "abc";
  edit(kFile, value, {'x', 'y', kEnter});
  const CellScreen& last = console.shown.back();
  // The last snapshot was taken before Enter was handled, so equal rows mean that leaving the
  // field changes none of its characters.
  EXPECT_EQ(testing::row_text(screen, 19), testing::row_text(last, 19));
  // 'x' replaces "abc" and 'y' follows it; the blank in the third cell shows that the old 'c' was
  // wiped.
  EXPECT_EQ(text_at(screen, 19, kFieldColumn, 4), "xy  ");
  EXPECT_EQ(screen.at(19, kFieldColumn).attr, kFieldAttr);
  EXPECT_TRUE(last.cursor.visible);
  EXPECT_FALSE(screen.cursor.visible);
}

TEST_F(InputFieldScreen, ReplacementDrawsFromTheStartOfAScrolledField) {
  // With the cursor on position 51, the first 18 characters are scrolled off. Once 'x' has
  // replaced them all, the view has to go back to the start, or the field would look empty.
  std::string value(50, 'a');
  edit(kFile, value, {'x', kEnter});
  EXPECT_EQ(value, "x");
  EXPECT_EQ(text_at(console.shown[1], 19, kFieldColumn, 33), "x" + std::string(32, ' '));
  EXPECT_EQ(console.shown[1].cursor.column, kFieldColumn + 1);
}

}  // namespace
}  // namespace tolvern
