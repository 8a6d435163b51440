#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvern::pjl {

// One message a printer sends back: "@PJL USTATUS JOB", "@PJL USTATUS
// PAGE", "@PJL INFO PAGECOUNT" and the lines after it, up to a form feed.
struct Report {
  enum class Kind {
    JobStart,   // USTATUS JOB with START: the printer began a job
    JobEnd,     // USTATUS JOB with END: the last page of a job lies in the bin
    Page,       // USTATUS PAGE: a page is finished
    PageCount,  // INFO PAGECOUNT: the engine's page counter
    Other,      // any other message (device status, an echo, an unknown one)
  };
  Kind kind = Kind::Other;
  std::string name;                    // JOB: NAME="..." without its quotes
  std::optional<std::int64_t> pages;   // JOB END: PAGES=
  std::string result;                  // JOB END: RESULT= ("OK", "USER_CANCELED"); empty: none sent
  std::optional<std::int64_t> number;  // PAGE: the page; PAGECOUNT: the counter
  std::string first_line;              // the message's first line as sent, without its line end
};

// Reads the messages of a printer's back channel, fed in pieces as they come.
// A message begins with "@PJL" at the start of a line and ends with a form
// feed; bytes outside messages (a printer that speaks no PJL, the end of a
// message whose start was lost) are passed over. A message that grows past
// kLongestMessage without its form feed is dropped up to the next one.
class ReportReader {
 public:
  static constexpr std::size_t kLongestMessage = 4096;

  // The messages that ended within `bytes`, in the order they came.
  std::vector<Report> feed(std::string_view bytes);

 private:
  enum class State { LineStart, Outside, Message, Dropping };

  void take(char c, std::vector<Report>& reports);

  State state_ = State::LineStart;
  std::string gathered_;        // the message so far, or the start of a line that may begin one
  std::size_t line_begin_ = 0;  // where the message's last line begins in gathered_
};

// The words of a job's result for a person: "cancelled at the printer's
// panel" for USER_CANCELED; nothing for a result that is not a known one.
std::string result_words(std::string_view result);

}  // namespace tolvern::pjl
