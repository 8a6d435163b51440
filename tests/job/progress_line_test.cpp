/*
 * Checks the counting line of the printing window: the full text for each count, and the first
 * changed place, before which the line on the screen can stay as it is.
 */
#include "job/progress_line.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvern {
namespace {

TEST(ProgressLine, CountsUpThroughEveryCarry) {
  ProgressLine progress;
  std::string before;
  // The range takes in every carry up to the one from 99,999 to 100,000.
  for (std::int64_t n = 1; n <= 100'500; ++n) {
    const auto shown = progress.text(n);
    const std::string now = "PRINTING LINE # " + std::to_string(n);
    ASSERT_EQ(shown.text, now);
    if (shown.first_changed != 0) {
      // Same length, and nothing differs before the first changed place.
      ASSERT_EQ(now.size(), before.size()) << n;
      ASSERT_EQ(now.substr(0, shown.first_changed), before.substr(0, shown.first_changed)) << n;
    } else {
      // A gained digit, as from 9 to 10, rewrites the whole line.
      ASSERT_TRUE(n == 1 || now.size() != before.size()) << n;
    }
    before = now;
  }
}

TEST(ProgressLine, AnyCountAfterAJump) {
  ProgressLine progress;
  for (const std::int64_t n : {5LL, 3LL, 999LL, 32767LL, 9'999'999'999LL, 1LL}) {
    const auto shown = progress.text(n);
    EXPECT_EQ(shown.text, "PRINTING LINE # " + std::to_string(n));
    EXPECT_EQ(shown.first_changed, 0u);  // written whole after a jump
  }
}

}  // namespace
}  // namespace tolvern
