#include "menu/menu_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "base/system_names.h"
#include "screen/fitted_text.h"
#include "screen/menu_layout.h"
#include "screen/window_specs.h"

namespace tolvern {
namespace {

struct MenuText {
  int row;  // of the window's interior
  int column;
  std::string_view text;
};

// Everything but the fields' labels and values: the heading, the choices
// beside a field and the list of page sizes. Rows 2 and 16 stay blank, but
// for the listings in force, told on row 16.
constexpr int kListingRow = 16;
constexpr std::array<MenuText, 10> kMenuTexts = {{
    {1, 1, "            Printer Initialization Menu"},
    {3, 31, "0-Current Source"},
    {4, 31, "1-Upper Tray"},
    {5, 31, "2-Manual Feed"},
    {6, 31, "3-Manual Envelope Feed"},
    {7, 26, "(6 or 8)"},
    {9, 1, "1-Executive  26-European A4    90-International DL"},
    {10, 1, "2-Letter     80-Monarch        91-International C5"},
    {11, 1, "3-Legal      81-Commercial 10"},
    {12, 26, "(P)ortrait (L)andscape"},
}};

// A value stands right after its field's label.
void show_field(Run& run, MenuField which, std::string_view value) {
  const MenuFieldLayout& field = menu_field(which);
  run.windows().window_print(field.row, 1, field.label);
  run.windows().window_print(field.row, 1 + static_cast<int>(field.label.size()), value);
}

}  // namespace

void show_menu(Run& run) {
  run.open_window(kMenuWindow);
  for (const MenuText& text : kMenuTexts)
    run.windows().window_print(text.row, text.column, text.text);

  // The settings in force: the defaults, the configuration and the options.
  const JobSettings& settings = run.settings;
  show_field(run, MenuField::Paper, settings.paper_source);
  show_field(run, MenuField::Lines, settings.lines_per_inch);
  show_field(run, MenuField::Page, settings.page_size);
  show_field(run, MenuField::Orientation, settings.orientation);
  show_field(run, MenuField::Copies, settings.copies);
  show_field(run, MenuField::File, "");
  // A long default port is shortened so that it stays inside the frame.
  const MenuFieldLayout& port = menu_field(MenuField::Port);
  run.windows().window_print(port.row, 1,
                             fitted_message(port.label, screen_cells(run.default_port), "",
                                            run.windows().interior_columns()));
  if (run.settings.printer_port.empty()) run.settings.printer_port = run.default_port;
  // No field edits them: the options and the configuration set them.
  std::string listing = listing_words(settings);
  const auto room = static_cast<std::size_t>(run.windows().interior_columns());
  if (listing.size() > room) listing = listing.substr(0, room - 3) + "...";
  if (!listing.empty()) run.windows().window_print(kListingRow, 1, listing);
}

}  // namespace tolvern
