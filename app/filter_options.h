#pragma once

#include <optional>
#include <span>
#include <string>

namespace tolvern {

// The arguments CUPS gives a filter: job-id user title copies options [file].
struct FilterArguments {
  std::string job_id;
  std::string user;
  std::string title;
  std::string copies;
  std::string options;              // the job's options, "name=value name2=value2 ..."
  std::optional<std::string> file;  // none: the text comes on standard input
};

// The arguments after the program name, or nothing when they are not five
// or six.
std::optional<FilterArguments> read_filter_arguments(std::span<char* const> words);

// A PPD that is there but cannot be read as one (a FIFO in its place).
struct PpdError {
  std::string message;
};

// The job's settings as lp option words ("PageSize=A4 InputSlot=Manual
// Duplex=None lpi=8 landscape"): the queue's PPD (`ppd_path`, may be empty)
// gives the defaults, the job's own options are marked over them, so an IPP
// `media` or `sides` comes out as the PPD's PageSize or Duplex. Throws
// PpdError.
std::string job_option_words(const FilterArguments& arguments, const std::string& ppd_path);

}  // namespace tolvern
