/*
 * Checks how a message is fitted into a number of columns. The item in the middle gives way first,
 * losing its front and getting dots there, and the text around it is cut only when it is too long
 * by itself.
 */
#include "screen/fitted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvern {
namespace {

struct FitCase {
  const char* name;
  // Only item is shortened with dots. With two cells left for it, as in RoomForTheDotsOnly, two
  // dots are all that remains.
  std::string before, item, after;
  int columns;
  std::string expected;
};

std::vector<FitCase> fit_cases() {
  // This leaves 68 - 28 = 40 cells for the name: 40 characters fit as they are, while the 62 of
  // long_name become three dots and the last 37.
  const std::string suffix = " DOES NOT EXIST -- TRY AGAIN";                  // 28 cells
  const std::string long_name = std::string(30, 'A') + std::string(32, 'Z');  // 62
  return {
      {"ShortNameUntouched", "", "LETTER.TXT", suffix, 68, "LETTER.TXT" + suffix},
      {"NameThatJustFits", "", std::string(40, 'N'), suffix, 68, std::string(40, 'N') + suffix},
      {"OneCellTooLong", "", std::string(41, 'N'), suffix, 68,
       "..." + std::string(37, 'N') + suffix},
      {"LongNameKeepsItsEnd", "", long_name, suffix, 68, "..." + long_name.substr(25) + suffix},
      {"TextOnBothSides", "CAN'T FIND ", "FONTS/VERY/DEEP/FONT.SFP ", "PRESS A", 30,
       "CAN'T FIND ...FONT.SFP PRESS A"},
      {"LabelAndNoSuffix", "Port:", "socket://printer:9100", "", 15, "Port:...er:9100"},
      {"RoomForTheDotsOnly", "ABC", "NAME", "DEF", 8, "ABC..DEF"},
      {"NoRoomForTheName", "ABCD", "NAME", "EFGH", 8, "ABCDEFGH"},
      {"TextAloneTooLongIsCut", "ABCDE", "NAME", "FGHIJ", 8, "ABCDEFGH"},
      {"EmptyName", "X", "", "Y", 5, "XY"},
  };
}

class FittedMessage : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedMessage, FitsTheColumnsAndKeepsTheTextAroundTheName) {
  const FitCase& c = GetParam();
  const std::string fitted = fitted_message(c.before, c.item, c.after, c.columns);
  EXPECT_EQ(fitted, c.expected);
  EXPECT_LE(fitted.size(), static_cast<std::size_t>(c.columns));
}

INSTANTIATE_TEST_SUITE_P(Table, FittedMessage, ::testing::ValuesIn(fit_cases()),
                         [](const ::testing::TestParamInfo<FitCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace tolvern
