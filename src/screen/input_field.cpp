#include "screen/input_field.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "base/ascii.h"

namespace tolvern {
namespace {

constexpr int kFirstCharacterKey = 32;
constexpr int kLastCharacterKey = 254;
constexpr int kTabStep = 5;

// Only the letters a to z have another case.
std::optional<char> other_case(char c) {
  if (ascii_upper(c) != c) return ascii_upper(c);
  if (ascii_lower(c) != c) return ascii_lower(c);
  return std::nullopt;
}

bool is_allowed(std::string_view allowed, char c) {
  if (allowed.empty()) return true;
  if (allowed.find(c) != std::string_view::npos) return true;
  const std::optional<char> other = other_case(c);
  return other && allowed.find(*other) != std::string_view::npos;
}

int length_without_trailing_blanks(std::string_view value) {
  const std::size_t last = value.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : static_cast<int>(last + 1);
}

// One edit of one field: the value, the cursor and the two flags that shape
// how the next key is taken.
class FieldEdit {
 public:
  FieldEdit(CellScreen& screen, Console& console, EditorState& editor, const FieldSpec& spec,
            std::string& value)
      : screen_(screen),
        console_(console),
        editor_(editor),
        spec_(spec),
        value_(value),
        max_length_(std::max(spec.max_length, 0)),
        width_(std::max(spec.width, 1)),
        field_column_(spec.column + static_cast<int>(spec.prompt.size())) {}

  int run() {
    cut_to_max_length();
    screen_.write(spec_.row, spec_.column, spec_.prompt, spec_.prompt_attr);
    cursor_ = start_position();
    first_visible_ = width_ >= cursor_ ? 1 : cursor_ - width_ + 1;
    replace_on_first_key_ = true;
    end_warned_ = true;

    for (;;) {
      draw();
      const int key = console_.wait_key(screen_);
      if (cursor_ < max_length_) end_warned_ = false;
      if (std::ranges::find(spec_.exit_keys, key) != spec_.exit_keys.end()) {
        screen_.cursor.visible = false;
        return key;
      }
      if (react_to(key) == Reaction::ErrorSound) {
        console_.sound(Sound::ErrorSound);
      } else {
        // A key taken without complaint means the user has started working on
        // the old value, so typing no longer replaces it.
        replace_on_first_key_ = false;
      }
    }
  }

 private:
  enum class Reaction { Quiet, ErrorSound };

  Reaction react_to(int key) {
    switch (key) {
      case key::kIns:
        editor_.insert_mode = !editor_.insert_mode;
        return Reaction::Quiet;
      case key::kLeft:
        return move_left();
      case key::kShiftTab:
        cursor_ = std::max(cursor_ - kTabStep, 1);
        return Reaction::Quiet;
      case key::kRight:
        return move_right();
      case key::kTab:
        tab_right();
        return Reaction::Quiet;
      case key::kBackspace:
        return delete_left();
      case key::kDel:
        delete_under_cursor();
        return Reaction::Quiet;
      case key::kCtrlY:
        value_.clear();
        cursor_ = 1;
        return Reaction::Quiet;
      case key::kHome:
        cursor_ = 1;
        return Reaction::Quiet;
      case key::kEnd:
        cursor_ = start_position();
        return Reaction::Quiet;
      default:
        if (key >= kFirstCharacterKey && key <= kLastCharacterKey) {
          return type_character(static_cast<char>(static_cast<unsigned char>(key)));
        }
        return Reaction::ErrorSound;
    }
  }

  Reaction move_left() {
    if (cursor_ == 1) return Reaction::ErrorSound;
    --cursor_;
    return Reaction::Quiet;
  }

  Reaction move_right() {
    if (!on_character_before_max_length()) return Reaction::ErrorSound;
    ++cursor_;
    return Reaction::Quiet;
  }

  void tab_right() {
    if (!on_character_before_max_length()) return;
    cursor_ = std::min({cursor_ + kTabStep, length() + 1, max_length_});
  }

  Reaction delete_left() {
    if (cursor_ == 1) return Reaction::ErrorSound;
    const int left = cursor_ - 1;
    if (left <= length()) value_.erase(static_cast<std::size_t>(left - 1), 1);
    cursor_ = left;
    // Keeps the characters under the field where they were, so the text
    // closes up from the left as it is rubbed out.
    if (first_visible_ > 1) --first_visible_;
    return Reaction::Quiet;
  }

  void delete_under_cursor() {
    if (cursor_ == max_length_) end_warned_ = false;
    if (cursor_ <= length()) value_.erase(static_cast<std::size_t>(cursor_ - 1), 1);
  }

  Reaction type_character(char c) {
    if (!is_allowed(spec_.allowed, c) || !fits()) return Reaction::ErrorSound;
    if (replace_on_first_key_) {
      value_.clear();
      cursor_ = 1;
      first_visible_ = 1;
      replace_on_first_key_ = false;
    }
    place(c);
    cut_to_max_length();
    if (cursor_ < max_length_) {
      ++cursor_;
      return Reaction::Quiet;
    }
    // The cursor stays on the last position: the first character placed there
    // passes quietly, every further one is signalled (it overwrote or pushed
    // out what was there).
    if (end_warned_) return Reaction::ErrorSound;
    end_warned_ = true;
    return Reaction::Quiet;
  }

  bool fits() const {
    if (replace_on_first_key_) return true;
    if (cursor_ > max_length_) return false;
    return length() < max_length_ || !editor_.insert_mode ||
           (!value_.empty() && value_.back() == ' ');
  }

  void place(char c) {
    const std::size_t at = std::min(static_cast<std::size_t>(cursor_ - 1), value_.size());
    if (editor_.insert_mode) {
      value_.insert(at, 1, c);
    } else if (at < value_.size()) {
      value_[at] = c;
    } else {
      value_.push_back(c);
    }
  }

  void draw() {
    keep_cursor_in_field();
    screen_.write(spec_.row, field_column_, visible_text(), spec_.field_attr);
    screen_.cursor =
        Cursor{spec_.row, field_column_ + cursor_ - first_visible_,
               editor_.insert_mode ? CursorShape::Underline : CursorShape::Block, true};
  }

  void keep_cursor_in_field() {
    if (cursor_ > first_visible_ + width_ - 1) first_visible_ = cursor_ - width_ + 1;
    if (cursor_ < first_visible_) first_visible_ = cursor_;
  }

  std::string visible_text() const {
    std::string text(static_cast<std::size_t>(width_), ' ');
    const auto from = static_cast<std::size_t>(first_visible_ - 1);
    if (from < value_.size()) {
      const std::size_t count = std::min(text.size(), value_.size() - from);
      text.replace(0, count, value_, from, count);
    }
    return text;
  }

  // After the last character that is not a blank, but never beyond the
  // maximum length (nor before position 1).
  int start_position() const {
    return std::max(std::min(length_without_trailing_blanks(value_) + 1, max_length_), 1);
  }

  bool on_character_before_max_length() const {
    return cursor_ <= length() && cursor_ < max_length_;
  }

  void cut_to_max_length() {
    if (length() > max_length_) value_.resize(static_cast<std::size_t>(max_length_));
  }

  int length() const { return static_cast<int>(value_.size()); }

  CellScreen& screen_;
  Console& console_;
  EditorState& editor_;
  const FieldSpec& spec_;
  std::string& value_;
  const int max_length_;
  const int width_;
  const int field_column_;
  int cursor_ = 1;         // position in the value, from 1
  int first_visible_ = 1;  // position of the value shown in the field's first column
  bool replace_on_first_key_ = true;
  // Set: the next character placed on the last position brings the error sound.
  bool end_warned_ = true;
};

}  // namespace

int input_field(CellScreen& screen, Console& console, EditorState& editor, const FieldSpec& spec,
                std::string& value) {
  return FieldEdit(screen, console, editor, spec, value).run();
}

}  // namespace tolvern
