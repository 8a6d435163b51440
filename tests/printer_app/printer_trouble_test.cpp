// What a job's error line says about the printer.
#include "printer_app/printer_trouble.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace tolvern::printer_app {
namespace {

struct TroubleCase {
  std::string line;
  PrinterTrouble trouble;
};

class TroubleOfLines : public ::testing::TestWithParam<TroubleCase> {};

// Each line is judged by itself, with no state carried from one case to the next.
TEST_P(TroubleOfLines, NamesThePrintersState) {
  EXPECT_EQ(trouble_of(GetParam().line), GetParam().trouble);
}

// The opening words do not settle the state: `PRINTER ERROR` is Offline with error 68 but Other
// with error 25. Errors 24, 57 and 68 mean Offline and 27 means MediaEmpty. A file error such as
// 53, a line without a number, `(error x)` and an empty line all give None.
INSTANTIATE_TEST_SUITE_P(
    Lines, TroubleOfLines,
    ::testing::Values(
        TroubleCase{"PRINTER ERROR -- PLEASE TRY AGAIN (error 68, device unavailable, at 310); "
                    "connect socket://127.0.0.1:9: Connection refused",
                    PrinterTrouble::Offline},
        TroubleCase{"PRINTER NOT READY (error 24, device timeout, at 320)",
                    PrinterTrouble::Offline},
        TroubleCase{"connect socket://x: reset (error 57)", PrinterTrouble::Offline},
        TroubleCase{"OUT OF PAPER (error 27, out of paper, at 320)", PrinterTrouble::MediaEmpty},
        TroubleCase{"PRINTER ERROR (error 25, device fault, at 320)", PrinterTrouble::Other},
        TroubleCase{"IN.TXT DOES NOT EXIST (error 53, file not found, at 100)",
                    PrinterTrouble::None},
        TroubleCase{"CAN'T FIND F.SFP (skipped)", PrinterTrouble::None},
        TroubleCase{"(error x)", PrinterTrouble::None}, TroubleCase{"", PrinterTrouble::None}),
    [](const auto& param_info) {
      // The error line serves as the label, though it has spaces and punctuation and is once
      // empty, none of which gtest accepts in a name.
      return test_names::case_name(param_info.index, param_info.param.line);
    });

}  // namespace
}  // namespace tolvern::printer_app
