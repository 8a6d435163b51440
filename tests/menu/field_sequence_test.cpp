// The menu's field sequence driven key by key through the whole program, with
// an in-memory printer and files.
#include <gtest/gtest.h>

#include "support/program_harness.h"
#include "support/screen_text.h"

namespace tolvern::testing {
namespace {

std::deque<int> keys(std::initializer_list<std::string_view> parts) {
  std::deque<int> out;
  for (const std::string_view part : parts) {
    if (part == "<Enter>") {
      out.push_back(key::kEnter);
    } else if (part == "<Up>") {
      out.push_back(key::kUp);
    } else if (part == "<Down>") {
      out.push_back(key::kDown);
    } else if (part == "<Esc>") {
      out.push_back(key::kEsc);
    } else if (part == "<CtrlY>") {
      out.push_back(key::kCtrlY);
    } else {
      for (const char c : part) out.push_back(static_cast<unsigned char>(c));
    }
  }
  return out;
}

struct Interactive : ::testing::Test {
  ProgramHarness h;
  void SetUp() override {
    h.mode.batch = false;
    h.files.files["in.txt"] = "hello\n";
  }
  int count_beeps() const {
    return static_cast<int>(
        std::count(h.console.sounds.begin(), h.console.sounds.end(), Sound::Beep));
  }
};

TEST_F(Interactive, EnterThroughTheDefaultsPrintsWithTheDefaultSequence) {
  h.console.keys = keys({"<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "in.txt", "<Enter>",
                         "out.pcl", "<Enter>"});
  EXPECT_EQ(h.run({}), 0);
  EXPECT_EQ(h.printed(), kDefaultJobStart + "hello\r\n" + kEndOfJob);
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{"out.pcl"});
}

// A label reads the same while its field is edited as on the menu that
// opened: the prompt written over it is the label itself.
TEST(MenuLabels, EachLabelIsSpelledOneWayWhileItsFieldIsEdited) {
  struct Case {
    std::initializer_list<std::string_view> keys_to_reach;  // from the first field
    int row;
    std::string_view label;
  };
  const Case cases[] = {
      {{}, 8, "Paper Input Control:"},
      {{"<Enter>"}, 12, "     Lines Per Inch:"},
      {{"<Enter>", "<Enter>"}, 13, "          Page Size:"},
      {{"<Enter>", "<Enter>", "<Enter>"}, 17, "        Orientation:"},
      {{"<Enter>", "<Enter>", "<Enter>", "<Enter>"}, 18, "   Number of Copies:"},
      {{"<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>"}, 19, "      File To Print:"},
      {{"<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "in.txt", "<Enter>"},
       20,
       "       Printer Port:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ProgramHarness h;
    h.mode.batch = false;
    h.console.keys = keys(c.keys_to_reach);
    EXPECT_THROW(h.run({}), FakeConsole::ScriptExhausted);
    // The menu as it opened shows the same labels (the menu screen's test).
    const CellScreen& editing = *h.console.last_waited_screen;
    EXPECT_EQ(testing::row_text(editing, c.row).substr(13, c.label.size()), c.label);
    EXPECT_EQ(editing.cursor.row, c.row);
  }
}

TEST_F(Interactive, SettingsBuildTheSequence) {
  // 8 lines per inch, A4, landscape, 3 copies: 66 lines.
  h.console.keys = keys({"<Enter>", "8", "<Enter>", "26", "<Enter>", "l", "<Enter>", "3", "<Enter>",
                         "in.txt", "<Enter>", "<Enter>"});
  EXPECT_EQ(h.run({}), 0);
  EXPECT_EQ(h.printed().substr(0, 36),
            "\x1b*c0F\x1b"
            "E\x1b&l26a1o6c66p0h3X\x1b(s12H\x1b&k10H");
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{"LPT1:"});
}

TEST_F(Interactive, BadPageSizeBeepsAndBecomesLetterOnTheWayBack) {
  h.console.keys = keys({"<Enter>", "<Enter>", "9", "<Enter>", "<Up>", "<Enter>", "<Enter>",
                         "<Enter>", "in.txt", "<Enter>", "<Enter>"});
  EXPECT_EQ(h.run({}), 0);
  EXPECT_EQ(count_beeps(), 1);
  EXPECT_EQ(h.printed(), kDefaultJobStart + "hello\r\n" + kEndOfJob);
}

TEST_F(Interactive, EmptyPageSizeFailsTheCheck) {
  // Ctrl-Y clears the page size, Up to the lines field, Enter checks it again.
  h.console.keys = keys({"<Enter>", "<Enter>", "<CtrlY>", "<Up>", "<Enter>", "<Enter>", "<Enter>",
                         "<Enter>", "in.txt", "<Enter>", "<Enter>"});
  EXPECT_EQ(h.run({}), 0);
  EXPECT_EQ(count_beeps(), 1);
  EXPECT_EQ(h.printed(), kDefaultJobStart + "hello\r\n" + kEndOfJob);
}

TEST_F(Interactive, FileFieldIsNotLeftEmpty) {
  h.console.keys = keys({"<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>",
                         "<Enter>", "in.txt", "<Enter>", "<Enter>"});
  EXPECT_EQ(h.run({}), 0);
  EXPECT_EQ(h.ports.log->opens, 1);
}

TEST_F(Interactive, EscInTheMenuOnlySounds) {
  h.console.keys = keys({"<Esc>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "in.txt",
                         "<Enter>", "<Enter>"});
  EXPECT_EQ(h.run({}), 0);
  EXPECT_EQ(h.console.sounds.front(), Sound::ErrorSound);
  EXPECT_EQ(count_beeps(), 0);
}

TEST_F(Interactive, MissingFileGoesBackToTheFileFieldAndStartsOver) {
  h.console.keys = keys({"<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "Nofile.txt",
                         "<Enter>", "<Enter>", "in.txt", "<Enter>", "<Enter>"});
  EXPECT_EQ(h.run({}), 0);
  // The missing file opened nothing: the port was opened, and the printer
  // reset and set up, once the file that exists was open; it was finished
  // once, never dropped.
  EXPECT_EQ(h.ports.log->opens, 1);
  EXPECT_EQ(h.ports.log->finishes, 1);
  EXPECT_EQ(h.ports.log->cancels, 0);
  EXPECT_EQ(h.printed(), kDefaultJobStart + "hello\r\n" + kEndOfJob);
}

TEST_F(Interactive, NotFoundWindowStandsOverTheMenuWhileTheFileIsRetyped) {
  h.console.keys = keys({"nofile.txt"});  // the direct start finds no file, then a name is typed
  EXPECT_THROW(h.run({"Nofile.txt", "out.pcl"}), FakeConsole::ScriptExhausted);
  const CellScreen& screen = *h.console.last_waited_screen;
  const std::string message = "Nofile.txt DOES NOT EXIST -- TRY AGAIN";
  EXPECT_NE(testing::row_text(screen, 21).find(message), std::string_view::npos);
  // The file field came back empty, under the prompt of the field.
  EXPECT_EQ(testing::row_text(screen, 19).substr(13, 20 + 33),
            "      File To Print:" + std::string("nofile.txt") + std::string(23, ' '));
}

TEST_F(Interactive, UpFromTheFileFieldAfterAMissingFileReachesTheCopies) {
  h.console.keys = keys({"<Up>", "5", "<Enter>", "in.txt", "<Enter>", "<Enter>"});
  EXPECT_EQ(h.run({"missing.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.windows.open_count(), 0);
  // The second attempt carries the copies typed after going up.
  EXPECT_NE(h.printed().find("0h5X"), std::string::npos);
}

// A port that cannot be opened after the fields were edited: the message
// stands where the not-found window stands, the port field is edited again,
// and every setting typed is still there.
TEST_F(Interactive, PortThatCannotBeOpenedGoesBackToThePortFieldKeepingTheSettings) {
  h.ports.failing_names["bad"] = 68;
  h.console.keys = keys({"<Enter>", "8", "<Enter>", "26", "<Enter>", "l", "<Enter>", "3", "<Enter>",
                         "in.txt", "<Enter>", "bad", "<Enter>"});
  EXPECT_THROW(h.run({}), FakeConsole::ScriptExhausted);
  const CellScreen& screen = *h.console.last_waited_screen;
  EXPECT_NE(testing::row_text(screen, 21).find("CAN'T OPEN BAD -- DEVICE UNAVAILABLE"),
            std::string::npos);
  EXPECT_EQ(h.console.sounds.back(), Sound::ErrorSound);
  // The cursor stands in the port field, which still holds what was typed.
  EXPECT_EQ(testing::row_text(screen, 20).substr(13, 23), "       Printer Port:bad");
  EXPECT_EQ(testing::row_text(screen, 19).substr(13, 26), "      File To Print:IN.TXT");
}

TEST_F(Interactive, LongPortNameLosesItsStartSoTheMessageFitsItsWindow) {
  const std::string port = "/var/spool/" + std::string(80, 'p') + "/end.pcl";
  h.ports.failing_names[port] = 68;
  h.console.keys = keys({"<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "in.txt", "<Enter>",
                         port, "<Enter>"});
  EXPECT_THROW(h.run({}), FakeConsole::ScriptExhausted);
  const std::string row = testing::row_text(*h.console.last_waited_screen, 21);
  // The window's interior is columns 6 to 73, between its frame's two lines.
  EXPECT_EQ(row.substr(5, 68),
            "CAN'T OPEN ...PPPPPPPPPPPPPPPPPPPPPPPP/END.PCL -- DEVICE UNAVAILABLE");
}

TEST_F(Interactive, PortRetypedAfterAFailurePrintsWithTheSettingsTyped) {
  h.ports.failing_names["bad"] = 68;
  h.console.keys = keys({"<Enter>", "8", "<Enter>", "26", "<Enter>", "l", "<Enter>", "3", "<Enter>",
                         "in.txt", "<Enter>", "bad", "<Enter>", "out.pcl", "<Enter>"});
  EXPECT_EQ(h.run({}), 0);
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{"out.pcl"});
  EXPECT_EQ(h.printed(),
            "\x1b*c0F\x1b"
            "E\x1b&l26a1o6c66p0h3X\x1b(s12H\x1b&k10Hhello\r\n" +
                kEndOfJob);
  EXPECT_EQ(h.windows.open_count(), 0);
}

TEST_F(Interactive, UpFromThePortFieldAfterAFailureClosesTheMessage) {
  h.ports.failing_names["bad"] = 68;
  h.console.keys = keys({"<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "in.txt", "<Enter>",
                         "bad", "<Enter>", "<Up>", "<Enter>", "out.pcl", "<Enter>"});
  EXPECT_EQ(h.run({}), 0);
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{"out.pcl"});
}

// The port being the text file is the port's fault too.
TEST_F(Interactive, PortThatIsTheTextFileGoesBackToThePortField) {
  h.files.same_as_port = "in.txt";
  h.console.keys =
      keys({"<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "in.txt", "<Enter>", "<Enter>"});
  EXPECT_THROW(h.run({}), FakeConsole::ScriptExhausted);
  EXPECT_NE(testing::row_text(*h.console.last_waited_screen, 21)
                .find("CAN'T OPEN LPT1: -- PORT IS THE TEXT FILE"),
            std::string::npos);
  EXPECT_EQ(h.ports.log->opens, 0);
}

TEST_F(Interactive, DirectStartWithAPortThatCannotBeOpenedEndsWithTheError) {
  h.ports.failing_names["bad"] = 68;
  EXPECT_EQ(h.run({"in.txt", "bad"}), 1);
  EXPECT_EQ(h.ports.log->opens, 0);
}

TEST_F(Interactive, AfterAMissingFileTheFieldsCountAsEdited) {
  h.ports.failing_names["bad"] = 68;
  h.console.keys = keys({"in.txt", "<Enter>", "<CtrlY>", "bad", "<Enter>", "again.pcl", "<Enter>"});
  EXPECT_EQ(h.run({"missing.txt", "out.pcl"}), 0);
  EXPECT_EQ(h.ports.log->names, std::vector<std::string>{"again.pcl"});
}

}  // namespace
}  // namespace tolvern::testing
