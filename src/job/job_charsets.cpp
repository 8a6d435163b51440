#include "job/job_charsets.h"

#include <chrono>

#include "base/ascii.h"
#include "charsets/symbol_set.h"

namespace tolvern {
namespace {

// The printing window's interior is 28 columns wide.
std::string window_text(const charsets::StandIns& stand_ins) {
  constexpr std::size_t kWidth = 28;
  std::string text = ascii_upper(charsets::stand_in_summary(stand_ins));
  // The count form fits up to 15 digits; the last text, 23 characters, always fits.
  if (text.size() > kWidth) text = std::to_string(stand_ins.total()) + " PRINTED AS ?";
  if (text.size() > kWidth) text = "CHARACTERS PRINTED AS ?";
  return text;
}

// Long enough to read the line before the window closes.
constexpr std::chrono::milliseconds kReportPause{2000};

}  // namespace

// Raw leaves `converter_` empty, which `report` tests before asking for missing code pages.
JobCharsets::JobCharsets(Run& run) {
  const charsets::Encoding encoding = run.settings.encoding;
  if (encoding == charsets::Encoding::Raw) return;
  converter_.emplace(encoding, run.settings.symbol_sets);
}

void JobCharsets::report(Run& run, const charsets::StandIns& stand_ins) const {
  if (converter_) {
    for (const charsets::SymbolSet set : converter_->missing_code_pages()) {
      run.console().report("tolvern: iconv does not know the code page " +
                           std::string(charsets::info(set).code_page) + "; the symbol set " +
                           std::string(charsets::info(set).name) + " holds nothing");
    }
  }
  // Missing code pages are reported above even when no character was replaced.
  if (stand_ins.total() == 0) return;
  // A batch run, or one with no window open, skips the pause too.
  if (!run.mode().batch && run.window_count() > 0) {
    run.windows().clear_window();
    run.windows().window_print_centered(1, window_text(stand_ins));
    run.pause(kReportPause);
  }
  run.console().report("tolvern: " + charsets::stand_in_report(stand_ins));
}

}  // namespace tolvern
