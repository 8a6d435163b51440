#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"

namespace tolvern {

// lp's job options, as `-o` takes them on the command line and the CUPS
// filter gets them from a job: "landscape", "media=a4,manual", "cpi=10".
// Each known option becomes setting words, checked against their rules; an
// option that means nothing for text on a PCL printer (fit-to-page,
// scaling, mirror ...) is taken with a line in `notices` (when given)
// saying so; any other word is an error that names it and lists the
// options taken. A new option is one row in the table of lp_options.cpp.

// The options of one -o word, several separated by blanks; nothing is kept
// unless all are taken. The error text when one is not.
std::optional<std::string> read_lp_options(std::string_view text,
                                           std::vector<SettingWord>& settings,
                                           std::vector<std::string>* notices = nullptr);

// The same with the options one a word, as the CUPS filter has them from the
// job: a value holding a blank stays one value (and no setting takes it).
std::optional<std::string> read_lp_option_words(std::span<const std::string> options,
                                                std::vector<SettingWord>& settings,
                                                std::vector<std::string>* notices = nullptr);

// The options taken, as the error lists them ("landscape, portrait, media=SIZE[,SOURCE] ...").
std::string lp_options_taken();

}  // namespace tolvern
