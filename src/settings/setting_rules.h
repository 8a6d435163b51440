#pragma once

#include <span>
#include <string_view>

#include "settings/job_settings.h"

namespace tolvern {

// One job setting as the options and the configuration files name it, with
// the words it takes. The menu's fields hold the same values as texts, so a
// setting given here shows in the menu as if it had been typed.
struct SettingRule {
  std::string_view name;   // configuration key and long option: "paper"
  std::string_view takes;  // the values it takes, for messages
  // Sets the value in `settings`; false when the word is not one it takes.
  bool (*apply)(JobSettings& settings, std::string_view word);
  std::string_view argument = "VALUE";  // the value's name in a help text: "NAME"
};

// copies, orientation, paper, lpi, tray, sides, encoding, symbol-sets, cpi,
// page-left, page-right, page-top, page-bottom, pjl, pjl-timeout, header,
// line-numbers, pages, two-up, wrap.
std::span<const SettingRule> job_setting_rules();

// The rule of that name, or nullptr.
const SettingRule* find_job_setting(std::string_view name);

// Whether `text` is the code of a page size Tolvern selects, as the page-size
// field and the paper setting hold it: "26" is, "026" and "a4" are not.
bool is_page_size_code(std::string_view text);

}  // namespace tolvern
