#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvern::test_names {

// The name of a parameterised case, from the words that tell it apart: its
// index first, so two cases never share a name, then the words with every
// run of characters other than ASCII letters and digits turned into one '_'.
// The names come out the same in every run, whatever the case holds.
inline std::string case_name(std::size_t index, std::string_view words) {
  constexpr std::size_t kLongest = 48;
  std::string name = std::to_string(index);
  bool gap = true;
  for (const char c : words) {
    if (name.size() >= kLongest) break;
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 128 && std::isalnum(byte)) {
      if (gap) name.push_back('_');
      name.push_back(c);
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

inline std::string case_name(std::size_t index, long long number) {
  return case_name(index,
                   (number < 0 ? "minus " : "") + std::to_string(number < 0 ? -number : number));
}

inline std::string case_name(std::size_t index, const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += word + " ";
  return case_name(index, joined);
}

}  // namespace tolvern::test_names
