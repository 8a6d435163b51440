/*
 * Derives plain values from the texts a JobSettings holds: an orientation code, a phrase naming
 * the listings and two numbers. The orientation code is written back into the settings; the rest
 * is returned.
 */
#include "settings/job_settings.h"

#include <charconv>
#include <string_view>

namespace tolvern {

void record_orientation_code(JobSettings& settings) {
  // Any other text, such as "X", leaves the earlier code standing too.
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

int page_size_number(const JobSettings& settings) {
  std::string_view text = settings.page_size;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  int value = 0;
  // With no leading number, or one too big for an int, value keeps its 0; reading stops at the
  // first other character, so " 26x" gives 26.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

int lines_per_inch_number(const JobSettings& settings) {
  // Any text but exactly "6" counts as 8, an empty one included.
  return settings.lines_per_inch == "6" ? 6 : 8;
}

}  // namespace tolvern
