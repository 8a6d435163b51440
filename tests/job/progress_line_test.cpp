#include "job/progress_line.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvern {
namespace {

TEST(ProgressLine, CountsUpThroughEveryCarry) {
  ProgressLine progress;
  for (std::int64_t n = 1; n <= 100'500; ++n) {
    ASSERT_EQ(progress.text(n), "PRINTING LINE # " + std::to_string(n));
  }
}

TEST(ProgressLine, AnyCountAfterAJump) {
  ProgressLine progress;
  for (const std::int64_t n : {5LL, 3LL, 999LL, 1000LL, 32767LL, 32768LL, 9'999'999'999LL, 1LL}) {
    EXPECT_EQ(progress.text(n), "PRINTING LINE # " + std::to_string(n));
  }
}

}  // namespace
}  // namespace tolvern
