/*
 * Feeds a table of terminal capabilities to without_padding, which must drop each closed $<...>
 * delay and keep every other byte.
 */
#include "screen/terminal_capability.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvern {
namespace {

struct PaddingCase {
  std::string capability, expected;
};

TEST(TerminalCapability, PaddingIsTakenOutOfCapabilities) {
  // A lone "$5" and a "$<" with no ">" stay as text.
  const PaddingCase cases[] = {
      {"\033[?1049l", "\033[?1049l"}, {"\033[H\033[J$<50>", "\033[H\033[J"},
      {"$<2*/>\033[0m", "\033[0m"},   {"\033[?5h$<100/>\033[?5l", "\033[?5h\033[?5l"},
      {"cost $5", "cost $5"},         {"$<unclosed", "$<unclosed"},
  };
  for (const PaddingCase& c : cases) EXPECT_EQ(without_padding(c.capability), c.expected);
}

}  // namespace
}  // namespace tolvern
