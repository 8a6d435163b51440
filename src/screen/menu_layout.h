#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/window_kit.h"
#include "screen/window_specs.h"

namespace tolvern {

// The settings menu's fields as data: the menu's lines, its field editor and
// the job start's file and port lines all read them here, so a label is
// spelled once and a field has one row.

// The menu's fields in the order they are edited.
enum class MenuField { Paper, Lines, Page, Orientation, Copies, File, Port };

// Enter always leaves a field; Down goes on to the next, Up back to the one
// before.
struct FieldExits {
  bool up = false;
  bool down = false;
};

struct MenuFieldLayout {
  // Written at the start of its row; the value follows it.
  std::string_view label;
  int row;  // of the menu window's interior
  int width;
  int max_length;
  // Empty: every character from 32 to 254.
  std::string_view allowed;
  FieldExits exits;
};

// The file and port fields keep their 33 columns but take Linux paths and
// printer URIs, far longer than DOS names.
inline constexpr int kMenuNameLength = 255;

inline constexpr std::array<MenuFieldLayout, 7> kMenuFields = {{
    {"Paper Input Control:", 3, 1, 1, "0123", {.up = false, .down = true}},
    {"     Lines Per Inch:", 7, 1, 1, "68", {.up = true, .down = true}},
    {"          Page Size:", 8, 2, 2, "0123689", {.up = true, .down = true}},
    {"        Orientation:", 12, 1, 1, "PpLl", {.up = true, .down = true}},
    {"   Number of Copies:", 13, 3, 3, "1234567890", {.up = true, .down = true}},
    {"      File To Print:", 14, 33, kMenuNameLength, "", {.up = true, .down = true}},
    {"       Printer Port:", 15, 33, kMenuNameLength, "", {.up = true, .down = false}},
}};

constexpr const MenuFieldLayout& menu_field(MenuField field) {
  return kMenuFields[static_cast<std::size_t>(field)];
}

// The labels are written in the menu's own colours; a value stands out in
// cyan on black while its field is edited.
inline constexpr std::uint8_t kMenuLabelAttr = kMenuWindow.interior_attr;
inline constexpr std::uint8_t kMenuValueAttr = color_attribute(Colour::Cyan, Colour::Black);

// Where a field's label starts on the screen: the first interior column of
// the menu window, on the field's row.
constexpr int menu_screen_row(const MenuFieldLayout& field) {
  return kMenuWindow.row + field.row;
}
constexpr int kMenuScreenColumn = kMenuWindow.column + 1;

}  // namespace tolvern
