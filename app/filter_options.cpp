#include "filter_options.h"

#include <cups/cups.h>
#include <cups/ppd.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/unique_fd.h"

// The PPD interface of libcups is marked deprecated in favour of IPP
// Everywhere, but a filter of a PPD queue is exactly where it still belongs:
// it is how the queue's defaults and the mapping of IPP's media and sides
// onto the PPD's choices are read.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace tolvern {
namespace {

struct OptionsFreer {
  int count = 0;
  void operator()(cups_option_t* options) const { cupsFreeOptions(count, options); }
};

struct PpdCloser {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

// The PPD options that map onto Tolvern's settings.
constexpr std::array<const char*, 4> kPpdOptions = {"PageSize", "InputSlot", "Duplex", "lpi"};

void add_word(std::vector<std::string>& words, std::string word) {
  words.push_back(std::move(word));
}

// orientation-requested as the command line takes it: the reverse
// orientations print as their plain forms.
std::string orientation_word(int count, cups_option_t* options) {
  if (cupsGetOption("landscape", count, options) != nullptr) return "landscape";
  if (cupsGetOption("portrait", count, options) != nullptr) return "portrait";
  const char* requested = cupsGetOption("orientation-requested", count, options);
  if (requested == nullptr) return {};
  const std::string_view value = requested;
  if (value == "4" || value == "5") return "landscape";
  if (value == "3" || value == "6") return "portrait";
  return "orientation-requested=" + std::string(value);
}

// The marked choices of the options that map onto Tolvern's settings; an
// option nothing marked gives no word.
std::vector<std::string> marked_words(ppd_file_t* ppd, bool with_one_side) {
  std::vector<std::string> words;
  for (const char* name : kPpdOptions) {
    const ppd_choice_t* choice = ppdFindMarkedChoice(ppd, name);
    if (choice == nullptr) continue;
    if (!with_one_side && std::string_view(name) == "Duplex" &&
        std::string_view(choice->choice) == "None") {
      continue;
    }
    add_word(words, std::string(name) + "=" + choice->choice);
  }
  return words;
}

// The queue's PPD, opened only when it is a regular file: libcups would
// wait for ever on a FIFO put in its place. Empty path: no PPD.
std::unique_ptr<ppd_file_t, PpdCloser> open_ppd(const std::string& path) {
  if (path.empty()) return nullptr;
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  // A PPD that is not there leaves the job's own spellings, as no PPD does.
  if (!fd) return nullptr;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    throw PpdError{"cannot read the PPD " + path + ": " + std::strerror(errno)};
  }
  if (!S_ISREG(info.st_mode)) throw PpdError{"the PPD " + path + " is not a regular file"};
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  // ppdOpenFd closes the descriptor once it has read the file.
  return std::unique_ptr<ppd_file_t, PpdCloser>(ppdOpenFd(fd.release()));
}

}  // namespace

std::optional<FilterArguments> read_filter_arguments(std::span<char* const> words) {
  if (words.size() != 5 && words.size() != 6) return std::nullopt;
  FilterArguments arguments{words[2], words[3], words[4], std::nullopt};
  if (words.size() == 6) arguments.file = words[5];
  return arguments;
}

std::vector<std::string> job_option_words(const FilterArguments& arguments,
                                          const std::string& ppd_path) {
  cups_option_t* raw_options = nullptr;
  const int count = cupsParseOptions(arguments.options.c_str(), 0, &raw_options);
  const std::unique_ptr<cups_option_t, OptionsFreer> options(raw_options, OptionsFreer{count});

  std::vector<std::string> words;
  if (const auto ppd = open_ppd(ppd_path)) {
    // Nothing else is marked: the choices found are the job's own.
    cupsMarkOptions(ppd.get(), count, options.get());
    words = marked_words(ppd.get(), true);
  } else {
    // Without a PPD the job's own spellings are all there is.
    for (const char* name : {"media", "PageSize", "InputSlot", "sides", "Duplex", "lpi"}) {
      if (const char* value = cupsGetOption(name, count, options.get())) {
        add_word(words, std::string(name) + "=" + value);
      }
    }
  }
  if (const std::string orientation = orientation_word(count, options.get());
      !orientation.empty()) {
    add_word(words, orientation);
  }
  return words;
}

std::vector<std::string> queue_default_words(const std::string& ppd_path) {
  const auto ppd = open_ppd(ppd_path);
  if (!ppd) return {};
  ppdMarkDefaults(ppd.get());
  return marked_words(ppd.get(), false);
}

}  // namespace tolvern
