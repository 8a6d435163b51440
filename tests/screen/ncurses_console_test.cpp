// The terminal console on a real pseudo-terminal: keys typed as a terminal
// sends them, output as the terminal receives it.
#include "screen/ncurses_console.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/ioctl.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/termination.h"
#include "pseudo_terminal.h"
#include "screen/key_decoder.h"
#include "screen/window_kit.h"

// A terminal type the library cannot find leaves the library's one-time
// start-up record allocated (it is never freed on that path); the leak
// checker of the sanitizer build is told so.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:new_prescr\n";
}

namespace tolvern {
namespace {

using testing::PseudoTerminal;

// Line-wise input and echo, the two flags a full-screen program has to switch off. Masking c_lflag
// with them gives 0 when both are off and kCookedModes when both are on.
constexpr tcflag_t kCookedModes = ICANON | ECHO;

class NcursesConsoleTest : public ::testing::Test {
 protected:
  // The locale has to be set before a test builds its console, because ncurses takes its character
  // encoding from the locale in force when it starts. A skip here also skips the test body.
  void SetUp() override {
    if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  // The setup carries a pointer to the fixture's own stream, which outlives a console declared in
  // a test body, so reports written by the console's destructor still have somewhere to go.
  TerminalSetup setup_for(const PseudoTerminal& terminal, const std::string& type) {
    return TerminalSetup{terminal.input(), terminal.output(), type, &reports};
  }

  std::ostringstream reports;
};

struct KeyCase {
  std::string bytes;
  int expected;
};

// Several byte forms lead to one key: Home alone has four. Characters are typed as UTF-8 but
// expected as one code page 437 number, so the two bytes C3 A9 become 130. The euro sign has no
// place in that code page and is expected as a refused key, not as silence.
std::vector<KeyCase> keys_every_terminal_sends() {
  return {
      {"\033[H", key::kHome},
      {"\033OH", key::kHome},
      {"\033[1~", key::kHome},
      {"\033[7~", key::kHome},
      {"\033[F", key::kEnd},
      {"\033OF", key::kEnd},
      {"\033[4~", key::kEnd},
      {"\033[8~", key::kEnd},
      {"\033[2~", key::kIns},
      {"\033[3~", key::kDel},
      {"\033OA", key::kUp},
      {"\033OB", key::kDown},
      {"\033OD", key::kLeft},
      {"\033OC", key::kRight},
      {"\x7f", key::kBackspace},
      {"\b", key::kBackspace},
      {"\r", key::kEnter},
      {"\n", key::kEnter},
      {"\t", key::kTab},
      {"\x19", key::kCtrlY},
      {"a", 'a'},
      {"\xC3\xA9", 130},                // é
      {"\xE2\x96\x91", 176},            // ░
      {"\xE2\x82\xAC", key::kRefused},  // €
  };
}

TEST_F(NcursesConsoleTest, KeysArriveAsTheEditorsNumbersWhateverTheTerminalDescription) {
  // vt100 describes none of Home, End, Ins and Del; xterm-256color and
  // screen-256color describe one form each.
  for (const std::string type : {"vt100", "xterm-256color", "screen-256color"}) {
    // Terminal before console: the console is destroyed first at the end of each round, while the
    // streams it uses are still open.
    PseudoTerminal terminal;
    NcursesConsole console(setup_for(terminal, type));
    const CellScreen screen;
    for (const KeyCase& c : keys_every_terminal_sends()) {
      terminal.type(c.bytes);
      // substr(1) leaves out the first byte, so a failure does not print a raw Esc. It needs at
      // least one byte in each case; for a one-byte key it gives an empty string.
      EXPECT_EQ(console.wait_key(screen), c.expected) << type << ": " << c.bytes.substr(1);
    }
    // The shared list holds only forms expected from all three types, so Shift-Tab is tested apart
    // and not for vt100.
    if (type != "vt100") {
      terminal.type("\033[Z");
      EXPECT_EQ(console.wait_key(screen), key::kShiftTab) << type;
    }
  }
}

// The forms terminals send whatever their description says: keypad Enter,
// digits and signs in application mode, both cursor-key modes. tmux's own
// description has no keypad Enter.
std::vector<KeyCase> keypad_and_cursor_forms() {
  // In the keypad forms the last byte is the character's code plus 0x40: 'p' is 0x70 for '0'
  // (0x30), and 'k' is 0x6B for '+' (0x2B). Enter follows the same rule, 'M' (0x4D) standing for
  // carriage return (0x0D).
  return {
      {"\033OM", key::kEnter}, {"\033Op", '0'},        {"\033Ou", '5'},
      {"\033Oy", '9'},         {"\033On", '.'},        {"\033Ok", '+'},
      {"\033Om", '-'},         {"\033Oj", '*'},        {"\033Oo", '/'},
      {"\033[A", key::kUp},    {"\033[B", key::kDown}, {"\033[C", key::kRight},
      {"\033[D", key::kLeft},  {"\033OA", key::kUp},   {"\033OD", key::kLeft},
  };
}

TEST_F(NcursesConsoleTest, KeypadAndCursorFormsArriveWhateverTheTerminalDescription) {
  for (const std::string type : {"vt100", "xterm-256color", "screen-256color", "tmux-256color"}) {
    PseudoTerminal terminal;
    NcursesConsole console(setup_for(terminal, type));
    const CellScreen screen;
    for (const KeyCase& c : keypad_and_cursor_forms()) {
      terminal.type(c.bytes);
      EXPECT_EQ(console.wait_key(screen), c.expected) << type << ": " << c.bytes.substr(1);
    }
  }
}

TEST_F(NcursesConsoleTest, AnAltKeyIsOneRefusedKeyAndTypesNothing) {
  PseudoTerminal terminal;
  NcursesConsole console(setup_for(terminal, "xterm-256color"));
  const CellScreen screen;
  // An octal escape takes at most three digits, so "\0331" is Esc followed by the character 1. The
  // last case puts a two-byte UTF-8 character after Esc, which has to be consumed whole.
  for (const std::string alt : {"\033a", "\033Z", "\0331", "\033\xC3\xA9"}) {
    // The x goes out in the same write as the Alt key. If a byte of that key stayed in the queue,
    // the second wait would return it instead of x.
    terminal.type(alt + "x");
    EXPECT_EQ(console.wait_key(screen), key::kRefused) << alt.substr(1);
    EXPECT_EQ(console.wait_key(screen), 'x') << alt.substr(1);  // nothing of the Alt key left
  }
  terminal.type("\033\033");  // Esc twice is not Alt and Esc: both count
  EXPECT_EQ(console.wait_key(screen), key::kEsc);
  EXPECT_EQ(console.wait_key(screen), key::kEsc);
}

TEST_F(NcursesConsoleTest, FlowControlIsOffWhileTheConsoleOwnsTheTerminal) {
  PseudoTerminal terminal;
  // Flow control must be on to begin with, or finding it off below would prove nothing.
  ASSERT_NE(terminal.modes().c_iflag & IXON, 0u);
  {
    NcursesConsole console(setup_for(terminal, "xterm-256color"));
    const CellScreen screen;
    EXPECT_EQ(terminal.modes().c_iflag & IXON, 0u);
    // With IXON set the terminal driver would keep both bytes for itself and stop the output at
    // Ctrl-S, so neither would reach wait_key.
    terminal.type("\x13\x11");  // Ctrl-S, Ctrl-Q: keys like any other
    EXPECT_EQ(console.wait_key(screen), 0x13);
    EXPECT_EQ(console.wait_key(screen), 0x11);
    console.present(screen);  // the screen is still drawn after Ctrl-S
    EXPECT_EQ(terminal.modes().c_iflag & IXON, 0u);
  }
  // The inner block has ended, so the console's destructor has already given the terminal back.
  EXPECT_NE(terminal.modes().c_iflag & IXON, 0u);
}

// A terminal whose other side has gone: a pseudo-terminal whose master is
// closed while the console still reads the program side.
TEST_F(NcursesConsoleTest, ATerminalThatWentAwayIsAHangUpAndNothingWaitsOnIt) {
  // Built by hand because PseudoTerminal keeps its master open, with a thread reading it, until it
  // is destroyed, while this test has to close the master halfway.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ::ioctl(master, TIOCSWINSZ, &size);
  // Each stream gets its own duplicate, since fclose closes the descriptor beneath it; slave
  // itself is closed separately at the end.
  std::FILE* input = ::fdopen(::dup(slave), "r");
  std::FILE* output = ::fdopen(::dup(slave), "w");
  std::ostringstream none;
  {
    // Lives in an inner block so that it is destroyed before the streams it uses are closed.
    NcursesConsole console(TerminalSetup{input, output, "xterm-256color", &none});
    const CellScreen screen;
    ::close(master);
    const auto start = std::chrono::steady_clock::now();
    // Stays 0 if wait_key returns without throwing, which then fails the SIGHUP check.
    int signal = 0;
    try {
      console.wait_key(screen);
    } catch (const Interrupted& interrupted) {
      signal = interrupted.signal;
    }
    EXPECT_EQ(signal, SIGHUP);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // Cleared so that the next check sees what poll_key reports, not what wait_key left behind.
    signal = 0;
    std::optional<int> key;
    // poll_key does not wait, so the hang-up may take a few calls to show. A hundred rounds with 5
    // ms pauses allow about half a second.
    for (int i = 0; i < 100 && signal == 0; ++i) {
      try {
        key = console.poll_key();
      } catch (const Interrupted& interrupted) {
        signal = interrupted.signal;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(signal, SIGHUP);
  }
  std::fclose(input);
  std::fclose(output);
  ::close(slave);
}

TEST_F(NcursesConsoleTest, EscAloneIsEsc) {
  PseudoTerminal terminal;
  NcursesConsole console(setup_for(terminal, "xterm-256color"));
  const CellScreen screen;
  // Esc is also the first byte of longer key sequences, so the console can only take it as a key
  // once nothing follows. The x is typed after that answer; sent together, the two would be an Alt
  // key.
  terminal.type("\033");
  EXPECT_EQ(console.wait_key(screen), key::kEsc);
  terminal.type("x");
  EXPECT_EQ(console.wait_key(screen), 'x');
}

TEST_F(NcursesConsoleTest, PollKeyNeverWaitsAndFindsATypedKey) {
  PseudoTerminal terminal;
  NcursesConsole console(setup_for(terminal, "xterm-256color"));
  EXPECT_EQ(console.poll_key(), std::nullopt);
  terminal.type("\033[3~");
  // The typed bytes may not be readable at the first poll, so polling goes on for up to five
  // seconds. If time runs out, key is still empty and the comparison fails.
  std::optional<int> key;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!key && std::chrono::steady_clock::now() < deadline) key = console.poll_key();
  EXPECT_EQ(key, key::kDel);
}

// Every code page 437 byte on the screen, 64 to a row.
CellScreen all_bytes_screen() {
  CellScreen screen;
  for (int byte = 0; byte < 256; ++byte) {
    // Four rows of 64 starting at row 2, column 5. Byte 201 gives 201 / 64 = 3 and 201 % 64 = 9,
    // so it lands on row 5, column 14.
    screen.put(2 + byte / 64, 5 + byte % 64, Cell{static_cast<std::uint8_t>(byte), 0x1E});
  }
  return screen;
}

TEST_F(NcursesConsoleTest, EveryByteIsShownAsItsGlyphAndNoneAsAControlCharacter) {
  PseudoTerminal terminal;
  {
    NcursesConsole console(setup_for(terminal, "xterm-256color"));
    console.present(all_bytes_screen());
    ASSERT_TRUE(terminal.wait_for("\xE2\x8C\x82"));  // ⌂, byte 127
    // The last row too: the reader thread may still be behind the program.
    ASSERT_TRUE(terminal.wait_for("\xE2\x96\xA0"));  // ■, byte 254
  }
  const std::string written = terminal.written();
  const char* glyphs[] = {
      "\xE2\x98\xBA",  // ☺ 1
      "\xE2\x99\xAA",  // ♪ 13
      "\xE2\x97\x98",  // ◘ 8
      "\xE2\x86\x90",  // ← 27
      "\xC3\xA9",      // é 130
      "\xE2\x95\x94",  // ╔ 201
      "\xE2\x96\x88",  // █ 219
      "\xCE\xB1",      // α 224
  };
  for (const char* glyph : glyphs) EXPECT_NE(written.find(glyph), std::string::npos) << glyph;
  // Only the controls a terminal's own commands use: BS, HT, LF, CR, ESC.
  for (const char c : written) {
    // Plain char may be signed. The bytes of a UTF-8 glyph would then be negative, count as below
    // 0x20 and be taken for controls.
    const auto byte = static_cast<unsigned char>(c);
    const bool control = byte < 0x20 || byte == 0x7F;
    const bool command =
        byte == '\b' || byte == '\t' || byte == '\n' || byte == '\r' || byte == 0x1B;
    EXPECT_FALSE(control && !command) << "control byte " << int{byte} << " reached the terminal";
  }
}

TEST_F(NcursesConsoleTest, OnlyChangedCellsAreSentAgain) {
  PseudoTerminal terminal;
  NcursesConsole console(setup_for(terminal, "xterm-256color"));
  CellScreen screen;
  screen.write(3, 3, "FIRSTTEXT", 0x1F);
  console.present(screen);
  ASSERT_TRUE(terminal.wait_for("FIRSTTEXT"));
  // The length of the output so far. A search from here sees only what arrived later, so the first
  // drawing of FIRSTTEXT does not count.
  const std::size_t mark = terminal.written().size();
  screen.write(10, 10, "SECOND", 0x1F);
  console.present(screen);
  ASSERT_TRUE(terminal.wait_for("SECOND", mark));
  // Looked for only after SECOND has arrived; before that, the text could be missing merely
  // because the reader thread was behind.
  EXPECT_EQ(terminal.written().find("FIRSTTEXT", mark), std::string::npos);
}

TEST_F(NcursesConsoleTest, CursorShapeIsSetAndResetOnClose) {
  PseudoTerminal terminal;
  NcursesConsole console(setup_for(terminal, "xterm-256color"));
  CellScreen screen;
  screen.cursor = Cursor{10, 20, CursorShape::Block, true};
  console.present(screen);
  // Esc [ n q is the terminal's cursor-shape command: 2 is a steady block, 4 a steady underline
  // and 0 the terminal's default.
  ASSERT_TRUE(terminal.wait_for("\033[2 q"));
  screen.cursor.shape = CursorShape::Underline;
  console.present(screen);
  ASSERT_TRUE(terminal.wait_for("\033[4 q"));
  const std::size_t mark = terminal.written().size();
  console.close();
  EXPECT_TRUE(terminal.wait_for("\033[0 q", mark));
}

TEST_F(NcursesConsoleTest, CloseRestoresTheTerminalThenWritesTheReports) {
  PseudoTerminal terminal;
  const termios before = terminal.modes();
  ASSERT_EQ(before.c_lflag & kCookedModes, kCookedModes);
  NcursesConsole console(setup_for(terminal, "xterm-256color"));
  EXPECT_EQ(terminal.modes().c_lflag & kCookedModes, 0u);
  console.report("tolvern: first line");
  console.report("tolvern: second line");
  console.present(CellScreen{});
  // Reports are held back while the console owns the screen, where they would be written across
  // the drawing, and come out at close in the order they were made.
  EXPECT_TRUE(reports.str().empty());
  const std::size_t mark = terminal.written().size();

  console.close();
  EXPECT_EQ(terminal.modes().c_lflag, before.c_lflag);
  EXPECT_EQ(terminal.modes().c_iflag, before.c_iflag);
  EXPECT_EQ(terminal.modes().c_oflag, before.c_oflag);
  EXPECT_TRUE(terminal.wait_for("\033[?1049l", mark));  // back to the shell's screen
  EXPECT_EQ(reports.str(), "tolvern: first line\ntolvern: second line\n");
  console.close();  // once only
  EXPECT_EQ(reports.str(), "tolvern: first line\ntolvern: second line\n");
  // After close the terminal belongs to the shell again, so waiting for a key is an error in the
  // caller and not a wait.
  EXPECT_THROW(console.wait_key(CellScreen{}), std::logic_error);
}

TEST_F(NcursesConsoleTest, EmergencyRestoreLeavesTheScreenAndRestoresTheModes) {
  PseudoTerminal terminal;
  const termios before = terminal.modes();
  NcursesConsole console(setup_for(terminal, "xterm-256color"));
  console.present(CellScreen{});
  // Shows that the modes really were changed, so that the comparison after the rescue means
  // something.
  ASSERT_EQ(terminal.modes().c_lflag & kCookedModes, 0u);
  const std::size_t mark = terminal.written().size();
  rescue_terminal();  // what the signal handlers run
  // The modes can be read back at once, but the output passes through the reader thread and has to
  // be waited for.
  EXPECT_EQ(terminal.modes().c_lflag, before.c_lflag);
  EXPECT_TRUE(terminal.wait_for("\033[?1049l", mark));
  EXPECT_TRUE(terminal.wait_for("\033[?25h", mark));  // the cursor shown again
}

TEST_F(NcursesConsoleTest, ACrashRestoresTheTerminalAndStillEndsTheProgram) {
  PseudoTerminal terminal;
  const termios before = terminal.modes();
  // The abort has to end a process, so it happens in a child. Only the forking thread exists
  // there; the reader thread stays in the parent and goes on collecting what the child writes to
  // the shared terminal.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    install_termination_handlers();
    try {
      NcursesConsole console(TerminalSetup{terminal.input(), terminal.output(), "xterm-256color"});
      console.present(CellScreen{});
      ::raise(SIGABRT);
    } catch (...) {
    }
    ::_exit(99);  // only reached when the crash did not end the program
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Ending by the signal itself is required: a handler that restored the terminal and then exited
  // normally would fail here.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_EQ(terminal.modes().c_lflag, before.c_lflag);
  EXPECT_TRUE(terminal.wait_for("\033[?1049l"));
}

TEST_F(NcursesConsoleTest, ASmallTerminalShowsANoticeUntilItIsLargeEnough) {
  PseudoTerminal terminal(20, 60);
  NcursesConsole console(setup_for(terminal, "xterm-256color"));
  CellScreen screen;
  screen.write(1, 1, "THESCREEN", 7);
  console.present(screen);
  ASSERT_TRUE(terminal.wait_for("Tolvern needs a terminal of at least 80x24"));
  EXPECT_EQ(terminal.written().find("THESCREEN"), std::string::npos);

  const std::size_t mark = terminal.written().size();
  // Exactly the smallest size the notice allows. The pseudo-terminal was opened with O_NOCTTY and
  // is not this process's controlling terminal, so changing its size sends no signal here and the
  // test raises SIGWINCH itself.
  terminal.set_size(24, 80);
  ::raise(SIGWINCH);  // what the terminal's resize sends
  terminal.type("k");
  // wait_key is handed the screen again, and that is how the hidden text gets drawn once there is
  // room for it.
  EXPECT_EQ(console.wait_key(screen), 'k');  // the resize itself is no key
  EXPECT_TRUE(terminal.wait_for("THESCREEN", mark));
}

TEST_F(NcursesConsoleTest, SleepShowsTheScreenFirst) {
  PseudoTerminal terminal;
  NcursesConsole console(setup_for(terminal, "xterm-256color"));
  CellScreen screen;
  screen.write(5, 5, "BEFOREPAUSE", 7);
  // Even a pause of no length has to present the screen before it returns.
  console.sleep(std::chrono::milliseconds(0), screen);
  EXPECT_TRUE(terminal.wait_for("BEFOREPAUSE"));
}

TEST_F(NcursesConsoleTest, OpeningEffectIsShownStepByStep) {
  PseudoTerminal terminal;
  NcursesConsole console(setup_for(terminal, "xterm-256color"));
  int steps = 0;
  WindowKit::StepShown show = console.animation_step();
  // Wraps the console's own step function to count the calls. The kit is declared after console,
  // show and steps, so what its callback refers to outlives it.
  WindowKit windows([&](const CellScreen& screen) {
    ++steps;
    show(screen);
  });
  windows.open_window(WindowSpec{.row = 5,
                                 .column = 13,
                                 .rows = 18,
                                 .columns = 55,
                                 .frame_style = FrameStyle::DoubleHorizontal,
                                 .opening_effect = OpeningEffect::Grow});
  EXPECT_GT(steps, 1);
  EXPECT_TRUE(terminal.wait_for("\xE2\x95\x92"));  // ╒ was shown before the kit returned
}

TEST_F(NcursesConsoleTest, ATerminalWithoutColoursIsMonochrome) {
  PseudoTerminal terminal;
  // Each console is a temporary that closes at the end of its check, so the second one starts on a
  // terminal already given back.
  EXPECT_TRUE(NcursesConsole(setup_for(terminal, "vt100")).monochrome());
  EXPECT_FALSE(NcursesConsole(setup_for(terminal, "xterm-256color")).monochrome());
}

TEST_F(NcursesConsoleTest, OutsideUtf8FramesUseTheTerminalsLineDrawingSet) {
  // Replaces the fixture's UTF-8 locale, and has to come before the console is built.
  std::setlocale(LC_ALL, "C");
  PseudoTerminal terminal;
  {
    NcursesConsole console(setup_for(terminal, "xterm-256color"));
    CellScreen screen;
    screen.write(2, 2, "\xC9\xCD\xBB", 7);  // ╔═╗
    // Split into two literals because a hex escape takes as many hex digits as follow: "\xBAAB"
    // would be read as one oversized character.
    screen.write(3, 2,
                 "\xBA"
                 "AB",
                 7);
    console.present(screen);
    // Esc ( 0 switches to the line-drawing set, in which l, q and k are a top left corner, a
    // horizontal line and a top right corner. That set has only single lines, so the double frame
    // comes out single.
    ASSERT_TRUE(terminal.wait_for("\033(0"));  // the line-drawing set chosen
    ASSERT_TRUE(terminal.wait_for("lqk"));     // and the reader thread has the frame
  }
  const std::string written = terminal.written();
  for (const char c : written) {
    EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "a byte the locale cannot show";
  }
  EXPECT_NE(written.find("lqk"), std::string::npos);  // ┌─┐ in the line-drawing set
}

struct RefusedTerminal {
  // The second string is a part of the message, not the whole of it, as the check uses find.
  std::string type, says;
};

TEST_F(NcursesConsoleTest, AnUnknownTerminalOrOneThatCannotMoveTheCursorIsRefused) {
  const RefusedTerminal cases[] = {
      {"no-such-terminal-type", "unknown terminal type 'no-such-terminal-type'"},
      {"dumb", "terminal type 'dumb' cannot move the cursor"},
  };
  for (const RefusedTerminal& c : cases) {
    PseudoTerminal terminal;
    const termios before = terminal.modes();
    try {
      NcursesConsole console(setup_for(terminal, c.type));
      ADD_FAILURE() << c.type << " was taken";
    } catch (const std::runtime_error& refused) {
      const std::string message = refused.what();
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
      EXPECT_NE(message.find("--batch prints without a screen"), std::string::npos) << message;
    }
    // A constructor that throws gets no destructor call, so the refusal itself must leave the
    // terminal's modes as they were.
    EXPECT_EQ(terminal.modes().c_lflag, before.c_lflag) << c.type;
  }
}

}  // namespace
}  // namespace tolvern
