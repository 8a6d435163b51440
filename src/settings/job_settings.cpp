#include "settings/job_settings.h"

namespace tolvern {

void record_orientation_code(JobSettings& settings) {
  if (settings.orientation == "P" || settings.orientation == "p") settings.orientation_code = "0";
  if (settings.orientation == "L" || settings.orientation == "l") settings.orientation_code = "1";
}

std::string listing_words(const JobSettings& settings) {
  std::string words;
  const auto add = [&words](std::string_view word) {
    words += words.empty() ? "Listing: " : ", ";
    words += word;
  };
  if (settings.header) add("header");
  if (settings.line_numbers) add("line numbers");
  if (!settings.pages.every_page()) add("pages " + settings.pages.text());
  if (settings.two_up) add("two-up");
  if (settings.wrap) add("wrap");
  return words;
}

}  // namespace tolvern
