/*
 * Checks a console for runs without a screen or keyboard: reports go straight to the given stream,
 * one to a line, while drawing, sound and sleeping leave no trace there.
 */
#include "screen/batch_console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace tolvern {
namespace {

TEST(BatchConsole, ReportsGoOutAtOnceEachOnALine) {
  std::ostringstream errors;
  BatchConsole console(errors);
  console.report("tolvern: NOTES.TXT DOES NOT EXIST");
  EXPECT_EQ(errors.str(), "tolvern: NOTES.TXT DOES NOT EXIST\n");
  console.report("tolvern: CAN'T FIND F.SFP (skipped)");
  EXPECT_EQ(errors.str(),
            "tolvern: NOTES.TXT DOES NOT EXIST\ntolvern: CAN'T FIND F.SFP (skipped)\n");
}

TEST(BatchConsole, ReadsNoKeysAndNeverWaits) {
  std::ostringstream errors;
  BatchConsole console(errors);
  const CellScreen screen;
  EXPECT_EQ(console.poll_key(), std::nullopt);
  // Waiting for a key that can never come would hang the run, so it throws, whereas polling just
  // answers that there is none.
  EXPECT_THROW(console.wait_key(screen), std::logic_error);
  console.present(screen);
  EXPECT_FALSE(console.present_due());
  console.sound(Sound::Beep);
  console.sleep(std::chrono::hours(1), screen);  // returns at once, or the test never ends
  EXPECT_TRUE(errors.str().empty());
}

}  // namespace
}  // namespace tolvern
