#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tolvern {

// The arguments CUPS gives a filter: job-id user title copies options [file].
// The job id and the user are not used: the scheduler logs them itself.
struct FilterArguments {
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

// The settings a job asks for itself, as lp options one a word
// ("PageSize=A4", "InputSlot=Manual", "Duplex=None", "lpi=8", "landscape").
// With the queue's PPD (`ppd_path`, may be empty) the job's options are
// marked on it, so an IPP `media` or `sides` comes out as the PPD's PageSize
// or Duplex. A job's value stays one word whatever it holds. Throws
// PpdError.
std::vector<std::string> job_option_words(const FilterArguments& arguments,
                                          const std::string& ppd_path);

// The queue's defaults as lp option words: the PPD's default PageSize,
// InputSlot, lpi and Duplex (this one only when it asks for two sides, as
// one side is what a printer does unasked); nothing without a PPD. They
// lie under the configuration files, which lie under the job's options.
// Throws PpdError.
std::vector<std::string> queue_default_words(const std::string& ppd_path);

// The page size the job asks for (PageSize=, or a size in media=) that the
// queue's PPD (`ppd_path`) lacks, as the filter's error says it; nothing
// when the PPD has it, or when there is no PPD.
std::optional<std::string> size_the_queue_lacks(const FilterArguments& arguments,
                                                const std::string& ppd_path);

// The PPD's option for the PJL wrapper, TolvernPJL=True or False, as the
// pjl setting's word ("on", "off"): the job's own choice, and the queue's
// default. Nothing where none is made. The queue's default throws PpdError.
std::optional<std::string> job_pjl_word(const FilterArguments& arguments);
std::optional<std::string> queue_pjl_word(const std::string& ppd_path);

}  // namespace tolvern
