/*
 * Runs the terminal rescue against a pseudo terminal and the crash handlers against the process's
 * own SIGABRT setting. Arming stores a descriptor, optional modes and the bytes to write;
 * rescue_terminal() takes no arguments and works from that stored state, so each test that arms
 * also disarms before it ends.
 */
#include "screen/terminal_rescue.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "pseudo_terminal.h"

namespace tolvern {
namespace {

using testing::PseudoTerminal;

TEST(TerminalRescue, WritesTheBytesAndPutsBackTheModes) {
  PseudoTerminal terminal;
  const termios cooked = terminal.modes();
  arm_terminal_rescue(fileno(terminal.output()), cooked, "\033[?1049lBACK");
  termios raw = cooked;
  // Raw mode clears flags in both c_lflag and c_oflag, so the comparisons below fail unless the
  // rescue really puts the modes back.
  cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(fileno(terminal.output()), TCSANOW, &raw), 0);

  rescue_terminal();
  EXPECT_TRUE(terminal.wait_for("\033[?1049lBACK"));
  EXPECT_EQ(terminal.modes().c_lflag, cooked.c_lflag);
  EXPECT_EQ(terminal.modes().c_oflag, cooked.c_oflag);
  disarm_terminal_rescue();
}

TEST(TerminalRescue, DoesNothingOnceDisarmed) {
  PseudoTerminal terminal;
  arm_terminal_rescue(fileno(terminal.output()), std::nullopt, "FIRST");
  disarm_terminal_rescue();
  rescue_terminal();
  // The second arming gives the test something to wait for: once "SECOND" has arrived, a "FIRST"
  // written earlier would stand before it.
  arm_terminal_rescue(fileno(terminal.output()), std::nullopt, "SECOND");
  rescue_terminal();
  disarm_terminal_rescue();
  ASSERT_TRUE(terminal.wait_for("SECOND"));
  EXPECT_EQ(terminal.written(), "SECOND");
}

struct PaddingCase {
  std::string capability, expected;
};

TEST(TerminalRescue, PaddingIsTakenOutOfCapabilities) {
  const PaddingCase cases[] = {
      {"\033[?1049l", "\033[?1049l"}, {"\033[H\033[J$<50>", "\033[H\033[J"},
      {"$<2*/>\033[0m", "\033[0m"},   {"\033[?5h$<100/>\033[?5l", "\033[?5h\033[?5l"},
      {"cost $5", "cost $5"},         {"$<unclosed", "$<unclosed"},
  };
  for (const PaddingCase& c : cases) EXPECT_EQ(without_padding(c.capability), c.expected);
}

TEST(TerminalRescue, CrashHandlersOnlyWhereNoneWasAndGoneAfterwards) {
  struct sigaction before {};
  ::sigaction(SIGABRT, nullptr, &before);
  if (before.sa_handler != SIG_DFL) GTEST_SKIP() << "SIGABRT is handled already";
  {
    // The handlers last as long as this object, hence the inner block.
    const CrashRescue rescue;
    struct sigaction during {};
    ::sigaction(SIGABRT, nullptr, &during);
    EXPECT_NE(during.sa_handler, SIG_DFL);
  }
  struct sigaction after {};
  ::sigaction(SIGABRT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace tolvern
