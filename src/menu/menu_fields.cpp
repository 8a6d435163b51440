#include "menu/menu_fields.h"

#include <string>
#include <vector>

#include "screen/console.h"
#include "screen/menu_layout.h"

namespace tolvern {
namespace {

std::vector<int> exit_keys(FieldExits exits) {
  std::vector<int> keys = {key::kEnter};
  if (exits.up) keys.push_back(key::kUp);
  if (exits.down) keys.push_back(key::kDown);
  return keys;
}

// The field editor's arguments for one of the menu's fields: its label is the
// prompt, at the start of the field's row of the menu window.
FieldSpec field(MenuField which) {
  const MenuFieldLayout& layout = menu_field(which);
  return FieldSpec{.max_length = layout.max_length,
                   .width = layout.width,
                   .allowed = std::string(layout.allowed),
                   .row = menu_screen_row(layout),
                   .column = kMenuScreenColumn,
                   .prompt_attr = kMenuLabelAttr,
                   .field_attr = kMenuValueAttr,
                   .exit_keys = exit_keys(layout.exits),
                   .prompt = std::string(layout.label)};
}

}  // namespace

const FieldSpec kPaperField = field(MenuField::Paper);
const FieldSpec kLinesField = field(MenuField::Lines);
const FieldSpec kPageField = field(MenuField::Page);
const FieldSpec kOrientationField = field(MenuField::Orientation);
const FieldSpec kCopiesField = field(MenuField::Copies);
const FieldSpec kFileField = field(MenuField::File);
const FieldSpec kPortField = field(MenuField::Port);

}  // namespace tolvern
