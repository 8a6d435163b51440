#include "menu/menu_screen.h"

#include <gtest/gtest.h>

#include "support/fake_console.h"
#include "support/memory_file_system.h"
#include "support/memory_port.h"
#include "support/screen_text.h"

namespace tolvern::testing {
namespace {

// run is built from the four members above it, and members are initialised in the order they are
// declared, so it has to stay last.
struct MenuFixture : ::testing::Test {
  WindowKit windows;
  FakeConsole console;
  MemoryPortOpener ports;
  MemoryFileSystem files;
  tolvern::Run run{windows, console, ports, files, RunMode{}};
};

TEST_F(MenuFixture, LinesAsTheMenuShowsThem) {
  run.default_port = "LPT1:";
  show_menu(run);
  const CellScreen& screen = windows.screen();
  // Text rows are indexed from 0 but screen.at() counts columns from 1. The frame stands in
  // columns 13 and 67, so index 13 is the first cell inside it and 53 characters reach up to the
  // right-hand line at index 66.
  auto line = [&](int row, int width) {
    return std::string(testing::row_text(screen, row).substr(13, width));
  };
  EXPECT_EQ(line(6, 39), "            Printer Initialization Menu");
  EXPECT_EQ(line(8, 52), "Paper Input Control:0         0-Current Source      ");
  EXPECT_EQ(line(11, 52), "                              3-Manual Envelope Feed");
  EXPECT_EQ(line(12, 52), "     Lines Per Inch:6    (6 or 8)                   ");
  EXPECT_EQ(line(14, 52), "1-Executive  26-European A4    90-International DL  ");
  EXPECT_EQ(line(17, 52), "        Orientation:P    (P)ortrait (L)andscape     ");
  EXPECT_EQ(line(18, 52), "   Number of Copies:1                               ");
  EXPECT_EQ(line(19, 52), "      File To Print:                                ");
  EXPECT_EQ(line(20, 25), "       Printer Port:LPT1:");
  EXPECT_EQ(line(7, 53), std::string(53, ' '));
  EXPECT_EQ(line(21, 53), std::string(53, ' '));
  // White on cyan in a double-horizontal frame.
  EXPECT_EQ(screen.at(5, 13).ch, 0xD5);
  EXPECT_EQ(screen.at(22, 67).ch, 0xBE);
  EXPECT_EQ(screen.at(8, 14).attr, color_attribute(Colour::White, Colour::Cyan));
  EXPECT_EQ(run.window_count(), 1);
}

// The listings have no field: the options and the configuration set them,
// and the menu says which are in force on its last row.
struct ListingLineCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  void (*set)(JobSettings& settings);
  std::string row;
};

class MenuListingLine : public ::testing::TestWithParam<ListingLineCase> {};

TEST_P(MenuListingLine, TellsTheListingsInForce) {
  WindowKit windows;
  FakeConsole console;
  MemoryPortOpener ports;
  MemoryFileSystem files;
  tolvern::Run run{windows, console, ports, files, RunMode{}};
  run.default_port = "LPT1:";
  GetParam().set(run.settings);
  show_menu(run);
  // Takes the 53 cells inside and the frame's line after them, so a text one character too long
  // fails here.
  EXPECT_EQ(testing::row_text(windows.screen(), 21).substr(13, 54), GetParam().row + "\xB3");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, MenuListingLine,
    ::testing::Values(ListingLineCase{"None", [](JobSettings&) {}, std::string(53, ' ')},
                      ListingLineCase{"Header", [](JobSettings& s) { s.header = true; },
                                      "Listing: header" + std::string(38, ' ')},
                      ListingLineCase{"RangeAndTwoUp",
                                      [](JobSettings& s) {
                                        s.pages = *parse_page_ranges("2-3,7");
                                        s.two_up = true;
                                      },
                                      "Listing: pages 2-3,7, two-up" + std::string(25, ' ')},
                      ListingLineCase{"AllOfThemCutToTheFrame",
                                      [](JobSettings& s) {
                                        // The whole text would not fit: 50 characters are kept, up
                                        // to the "tw" of two-up, and three dots fill the 53 cells,
                                        // so wrap does not show.
                                        s.header = s.line_numbers = s.two_up = s.wrap = true;
                                        s.pages = *parse_page_ranges("1-3,7,10-");
                                      },
                                      "Listing: header, line numbers, pages 1-3,7,10-, tw..."}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(MenuFixture, ALongDefaultPortStaysInsideTheFrame) {
  run.default_port = "socket://printer-on-the-third-floor.example.com:9100";
  show_menu(run);
  const std::string row = testing::row_text(windows.screen(), 20);
  // The label takes 20 of the 53 cells and leaves 33 for the port: three dots and its last 30
  // characters. Unlike the listing row, which loses its end, the port loses its start.
  EXPECT_EQ(row.substr(13, 53), "       Printer Port:...e-third-floor.example.com:9100");
  EXPECT_EQ(row[66], '\xB3');  // the frame is still there
}

TEST_F(MenuFixture, DefaultsAndTheDefaultPort) {
  run.default_port = "COM1:";
  show_menu(run);
  EXPECT_EQ(run.settings.paper_source, "0");
  EXPECT_EQ(run.settings.lines_per_inch, "6");
  EXPECT_EQ(run.settings.page_size, "2");
  EXPECT_EQ(run.settings.orientation, "P");
  EXPECT_EQ(run.settings.copies, "1");
  // Nothing has set printer_port in this test, so it takes default_port.
  EXPECT_EQ(run.settings.printer_port, "COM1:");
}

// The options and the configuration set the settings before the menu opens:
// it shows them and keeps them.
TEST_F(MenuFixture, SettingsInForceAreShownAndKept) {
  run.default_port = "LPT1:";
  run.settings.paper_source = "2";
  run.settings.lines_per_inch = "8";
  run.settings.page_size = "26";
  run.settings.orientation = "L";
  run.settings.copies = "999";
  show_menu(run);
  const CellScreen& screen = windows.screen();
  // The labels are 20 characters wide, so a value starts at index 13 + 20 = 33; the fourth cell
  // stays blank even after 999.
  auto value = [&](int row) { return std::string(testing::row_text(screen, row).substr(33, 4)); };
  EXPECT_EQ(value(8), "2   ");
  EXPECT_EQ(value(12), "8   ");
  EXPECT_EQ(value(13), "26  ");
  EXPECT_EQ(value(17), "L   ");
  EXPECT_EQ(value(18), "999 ");
  EXPECT_EQ(run.settings.page_size, "26");
  EXPECT_EQ(run.settings.copies, "999");
}

TEST_F(MenuFixture, PortFromTheCommandLineIsKept) {
  run.default_port = "LPT1:";
  run.settings.printer_port = "out.pcl";
  show_menu(run);
  EXPECT_EQ(run.settings.printer_port, "out.pcl");
}

}  // namespace
}  // namespace tolvern::testing
