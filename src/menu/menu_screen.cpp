#include "menu/menu_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/system_names.h"
#include "screen/fitted_text.h"
#include "screen/window_specs.h"

namespace tolvern {
namespace {

struct MenuLine {
  int row;
  std::string_view text;
};

// Rows 2 and 16 stay blank; the settings' values and the default port are
// written after their prompts.
constexpr std::array<MenuLine, 13> kMenuLines = {{
    {1, "            Printer Initialization Menu"},
    {3, "Paper Input Control:          0-Current Source      "},
    {4, "                              1-Upper Tray          "},
    {5, "                              2-Manual Feed         "},
    {6, "                              3-Manual Envelope Feed"},
    {7, "     Lines Per Inch:     (6 or 8)                   "},
    {8, "          Page Size:                                "},
    {9, "1-Executive  26-European A4    90-International DL  "},
    {10, "2-Letter     80-Monarch        91-International C5  "},
    {11, "3-Legal      81-Commercial 10                       "},
    {12, "        Orientation:     (P)ortrait (L)andscape     "},
    {13, "   Number of Copies:                                "},
    {14, "      File To Print:                                "},
}};

constexpr int kValueColumn = 21;

void show_value(Run& run, int row, const std::string& value) {
  run.windows().window_print(row, kValueColumn, value);
}

}  // namespace

void show_menu(Run& run) {
  run.open_window(kMenuWindow);
  for (const MenuLine& line : kMenuLines) run.windows().window_print(line.row, 1, line.text);
  // A long default port is shortened so that it stays inside the frame.
  run.windows().window_print(15, 1,
                             fitted_message("       Printer Port:", screen_cells(run.default_port),
                                            "", run.windows().interior_columns()));

  // The settings in force: the defaults, the configuration and the options.
  const JobSettings& settings = run.settings;
  show_value(run, 3, settings.paper_source);
  show_value(run, 7, settings.lines_per_inch);
  show_value(run, 8, settings.page_size);
  show_value(run, 12, settings.orientation);
  show_value(run, 13, settings.copies);
  if (run.settings.printer_port.empty()) run.settings.printer_port = run.default_port;
}

}  // namespace tolvern
