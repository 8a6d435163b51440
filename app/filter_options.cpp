#include "filter_options.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <cups/pwg.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "pages/paper.h"
#include "platform/unique_fd.h"
#include "settings/setting_rules.h"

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
constexpr std::array<const char*, 9> kTextOptions = {"cpi",         "page-left",   "page-right",
                                                     "page-top",    "page-bottom", "prettyprint",
                                                     "page-ranges", "number-up",   "wrap"};

void add_word(std::vector<std::string>& words, std::string word) {
  words.push_back(std::move(word));
}

// orientation-requested as the command line takes it: the reverse
// orientations print as their plain forms, and 7 (IPP's "none", which the
// scheduler may send for a job that asked for nothing) asks for nothing.
std::string orientation_word(int count, cups_option_t* options) {
  if (cupsGetOption("landscape", count, options) != nullptr) return "landscape";
  if (cupsGetOption("portrait", count, options) != nullptr) return "portrait";
  const char* requested = cupsGetOption("orientation-requested", count, options);
  if (requested == nullptr) return {};
  const std::string_view value = requested;
  if (value == "4" || value == "5") return "landscape";
  if (value == "3" || value == "6") return "portrait";
  if (value == "7") return {};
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

// A sheet's size in points, portrait.
struct SheetSize {
  double width = 0;
  double length = 0;
};

// The size a word of the job's media names, when it names one: a paper of
// Tolvern's own words (a4, jis-b5, iso_a3_297x420mm, 27), or a size CUPS
// knows by its IPP, legacy or PPD name (A6, tabloid).
std::optional<SheetSize> named_size(std::string_view word) {
  JobSettings scratch;
  if (find_job_setting("paper")->apply(scratch, word)) {
    if (const auto paper = pages::paper_for_code(std::stoi(scratch.page_size))) {
      constexpr double kPointsPerCoord = 72.0 / static_cast<double>(pages::kInch);
      return SheetSize{static_cast<double>(paper->width) * kPointsPerCoord,
                       static_cast<double>(paper->length) * kPointsPerCoord};
    }
  }
  const std::string name(word);
  const pwg_media_t* media = pwgMediaForPWG(name.c_str());
  if (media == nullptr) media = pwgMediaForLegacy(name.c_str());
  if (media == nullptr) media = pwgMediaForPPD(name.c_str());
  if (media == nullptr) return std::nullopt;
  constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;
  return SheetSize{media->width * kPointsPerHundredthMm, media->length * kPointsPerHundredthMm};
}

// The PPD's size of those dimensions, give or take the rounding of either.
const ppd_size_t* ppd_size_of(const ppd_file_t& ppd, const SheetSize& size) {
  constexpr double kPoints = 2.0;
  for (int i = 0; i < ppd.num_sizes; ++i) {
    const ppd_size_t& candidate = ppd.sizes[i];
    if (std::fabs(candidate.width - size.width) <= kPoints &&
        std::fabs(candidate.length - size.length) <= kPoints) {
      return &candidate;
    }
  }
  return nullptr;
}

std::vector<std::string> comma_parts(std::string_view text) {
  std::vector<std::string> parts;
  while (true) {
    const std::size_t comma = text.find(',');
    parts.emplace_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    text.remove_prefix(comma + 1);
  }
}

// The queue's PPD with the job's options marked, nothing else. A size the
// job names in its media that CUPS does not map onto the PPD (Tolvern's own
// words: jis-b5, a3) is marked by its dimensions; a size the PPD lacks is
// kept to be refused, so the job never prints on another paper.
struct MarkedPpd {
  std::unique_ptr<ppd_file_t, PpdCloser> ppd;
  std::optional<std::string> missing_size;
};

MarkedPpd mark_job(const std::string& ppd_path, int count, cups_option_t* options) {
  MarkedPpd marked{open_ppd(ppd_path), std::nullopt};
  ppd_file_t* ppd = marked.ppd.get();
  if (ppd == nullptr) return marked;
  cupsMarkOptions(ppd, count, options);
  const char* page_size = cupsGetOption("PageSize", count, options);
  if (page_size != nullptr && *page_size != '\0') {
    if (ppdPageSize(ppd, page_size) == nullptr) marked.missing_size = page_size;
    return marked;
  }
  const char* media = cupsGetOption("media", count, options);
  if (media == nullptr) return marked;
  for (const std::string& part : comma_parts(media)) {
    if (part.empty() || ppdPageSize(ppd, part.c_str()) != nullptr) continue;
    const auto size = named_size(part);
    if (!size) continue;  // a paper source or a media type, not a size
    if (const ppd_size_t* found = ppd_size_of(*ppd, *size)) {
      ppdMarkOption(ppd, "PageSize", found->name);
    } else {
      marked.missing_size = part;
    }
  }
  return marked;
}

constexpr const char* kPjlOption = "TolvernPJL";

// The PPD's choice (True, False), or the job's value: CUPS passes a Boolean
// option set as its bare name, and one cleared as "no" and its name, which
// its parser reads back as true and false.
std::optional<std::string> pjl_word(std::string_view choice) {
  const std::string word = ascii_lower(choice);
  if (word == "true" || word == "yes" || word == "on") return "on";
  if (word == "false" || word == "no" || word == "off") return "off";
  return std::nullopt;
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
  const MarkedPpd marked = mark_job(ppd_path, count, options.get());
  if (ppd_file_t* ppd = marked.ppd.get()) {
    // Nothing else is marked: the choices found are the job's own.
    words = marked_words(ppd, true);
    // IPP's media-source has no PPD option of its own: the job's word goes
    // as it is, unless the job's InputSlot (or a source in its media) is marked.
    const char* source = cupsGetOption("media-source", count, options.get());
    if (source != nullptr && ppdFindMarkedChoice(ppd, "InputSlot") == nullptr) {
      add_word(words, std::string("media-source=") + source);
    }
  } else {
    // Without a PPD the job's own spellings are all there is.
    for (const char* name :
         {"media", "PageSize", "InputSlot", "media-source", "sides", "Duplex", "lpi"}) {
      if (const char* value = cupsGetOption(name, count, options.get())) {
        add_word(words, std::string(name) + "=" + value);
      }
    }
  }
  // lp's text options, which no PPD holds: the job's own values.
  for (const char* name : kTextOptions) {
    if (const char* value = cupsGetOption(name, count, options.get())) {
      add_word(words, std::string(name) + "=" + value);
    }
  }
  if (const std::string orientation = orientation_word(count, options.get());
      !orientation.empty()) {
    add_word(words, orientation);
  }
  return words;
}

std::optional<std::string> job_pjl_word(const FilterArguments& arguments) {
  cups_option_t* raw_options = nullptr;
  const int count = cupsParseOptions(arguments.options.c_str(), 0, &raw_options);
  const std::unique_ptr<cups_option_t, OptionsFreer> options(raw_options, OptionsFreer{count});
  const char* value = cupsGetOption(kPjlOption, count, options.get());
  return value != nullptr ? pjl_word(value) : std::nullopt;
}

std::optional<std::string> queue_pjl_word(const std::string& ppd_path) {
  const auto ppd = open_ppd(ppd_path);
  if (!ppd) return std::nullopt;
  ppdMarkDefaults(ppd.get());
  const ppd_choice_t* choice = ppdFindMarkedChoice(ppd.get(), kPjlOption);
  return choice != nullptr ? pjl_word(choice->choice) : std::nullopt;
}

std::vector<std::string> queue_default_words(const std::string& ppd_path) {
  const auto ppd = open_ppd(ppd_path);
  if (!ppd) return {};
  ppdMarkDefaults(ppd.get());
  return marked_words(ppd.get(), false);
}

std::optional<std::string> size_the_queue_lacks(const FilterArguments& arguments,
                                                const std::string& ppd_path) {
  cups_option_t* raw_options = nullptr;
  const int count = cupsParseOptions(arguments.options.c_str(), 0, &raw_options);
  const std::unique_ptr<cups_option_t, OptionsFreer> options(raw_options, OptionsFreer{count});
  const MarkedPpd marked = mark_job(ppd_path, count, options.get());
  if (!marked.missing_size) return std::nullopt;
  std::string sizes;
  for (int i = 0; i < marked.ppd->num_sizes; ++i) {
    if (!sizes.empty()) sizes += ", ";
    sizes += marked.ppd->sizes[i].name;
  }
  return "the queue's PPD has no page size " + *marked.missing_size + " (it has " + sizes + ")";
}

}  // namespace tolvern
