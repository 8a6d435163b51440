#include "menu/menu_fields.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/console.h"
#include "screen/window_kit.h"

namespace tolvern {
namespace {

// The file and port fields keep their 33 columns but take Linux paths and
// printer URIs, far longer than DOS names.
constexpr int kNameLength = 255;

const std::vector<int> kEnterDown = {key::kEnter, key::kDown};
const std::vector<int> kEnterUpDown = {key::kEnter, key::kUp, key::kDown};
const std::vector<int> kEnterUp = {key::kEnter, key::kUp};

// Every prompt starts at column 14, white on cyan; the value is cyan on black.
FieldSpec field(std::string_view prompt, int row, int width, int max_length,
                std::string_view allowed, std::vector<int> exit_keys) {
  return FieldSpec{.max_length = max_length,
                   .width = width,
                   .allowed = std::string(allowed),
                   .row = row,
                   .column = 14,
                   .prompt_attr = color_attribute(15, 3),
                   .field_attr = color_attribute(3, 0),
                   .exit_keys = std::move(exit_keys),
                   .prompt = std::string(prompt)};
}

}  // namespace

const FieldSpec kPaperField = field("Paper Input Control:", 8, 1, 1, "0123", kEnterDown);
const FieldSpec kLinesField = field("      Line Per Inch:", 12, 1, 1, "68", kEnterUpDown);
const FieldSpec kPageField = field("          Page Size:", 13, 2, 2, "0123689", kEnterUpDown);
const FieldSpec kOrientationField = field("        Orientation:", 17, 1, 1, "PpLl", kEnterUpDown);
const FieldSpec kCopiesField = field("   Number of Copies:", 18, 3, 3, "1234567890", kEnterUpDown);
const FieldSpec kFileField = field("      File to Print:", 19, 33, kNameLength, "", kEnterUpDown);
const FieldSpec kPortField = field("       Printer Port:", 20, 33, kNameLength, "", kEnterUp);

}  // namespace tolvern
