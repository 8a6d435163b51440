#include "job/listing_job.h"

#include <ctime>

#include "base/system_names.h"
#include "codes/translate_code.h"
#include "fonts/soft_font_block.h"
#include "job/job_start.h"
#include "job/text_line.h"

namespace tolvern {
namespace {

// How often the counting asks whether it is to stop: often enough for Esc
// to answer at once, seldom enough to cost nothing.
constexpr int kLinesBetweenCancelChecks = 4096;

// The name as the printer's PC-8 set prints it: the screen's code page 437
// cells, with a stand-in for the control codes the printer would obey.
std::string printed_name(std::string_view name) {
  std::string cells = screen_cells(name);
  for (char& c : cells) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = '?';
  }
  return cells;
}

}  // namespace

bool wants_listing(const JobSettings& settings) {
  return settings.header || settings.line_numbers || !settings.pages.every_page() ||
         settings.two_up || settings.wrap;
}

std::string header_date(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

ListingPlan listing_plan(const Run& run) {
  const JobSettings& settings = run.settings;
  ListingPlan plan;
  plan.header = settings.header;
  plan.line_numbers = settings.line_numbers;
  plan.wrap = settings.wrap;
  plan.pages = settings.pages;
  plan.pitch_hundredths = settings.pitch_hundredths;
  if (settings.two_up) {
    plan.two_up = pages::two_up_layout(page_size_number(settings), lines_per_inch_number(settings));
    if (plan.two_up) plan.pitch_hundredths = plan.two_up->pitch_hundredths;
  }
  const std::string& file = settings.file_to_print;
  // Standard input has no name: the job's title (-t) if it has one.
  plan.name = printed_name(
      run.document_name.value_or(file == "-" ? run.job_title.value_or("standard input") : file));
  const auto modified = run.document_time ? run.document_time
                        : run.text        ? run.text->source().modified()
                                          : std::nullopt;
  plan.date = header_date(modified.value_or(std::chrono::system_clock::now()));
  plan.setup_sequence = run.setup_sequence;
  plan.tables = std::make_shared<const charsets::SetTables>(charsets::SetTables::build());
  return plan;
}

LinePlace place_of(const LineReader& text, std::string_view piece) {
  return LinePlace{text.line_number(), text.continues(), piece.size() == LineReader::kMaxLine};
}

PageCount count_pages(Run& run, const ListingPlan& plan, charsets::Converter* converter,
                      const std::function<bool()>& cancelled) {
  auto again = run.text->source().read_again();
  if (!again) return {};
  LineReader text(std::move(again));
  TextLine text_line(converter);
  ListingPort counter(nullptr, plan, job_start_bytes(run));
  std::string font_path = run.font_path;
  std::string line;
  line.reserve(2 * LineReader::kMaxLine);
  int until_check = kLinesBetweenCancelChecks;
  while (true) {
    // Most lines of most texts are plain: they are counted as rows without
    // being taken one by one.
    if (counter.plain_rows_will_do() &&
        (converter == nullptr || !converter->looks_at_every_line(text_line.state().charsets))) {
      counter.plain_rows(text.pass_plain_lines());
    }
    if (!text.next(line)) break;
    if (--until_check == 0) {
      until_check = kLinesBetweenCancelChecks;
      if (cancelled && cancelled()) return PageCount{std::nullopt, true};
    }
    const LinePlace place = place_of(text, line);
    try {
      if (!text_line.leaves_as_it_is(line) && text_line.take(line) == LineOutcome::FontBlock &&
          pass_over_soft_font_block(run, text, font_path, text_line.state().codes.font_count,
                                    line) == FontBlockEnd::EndJob) {
        break;
      }
    } catch (const codes::CodeError&) {
      // The job ends at this line with an error: its pages end here too.
      break;
    }
    counter.write_line(line, place);
  }
  if (const std::string rest = text_line.finish(); !rest.empty()) counter.write(rest);
  counter.end_of_text();
  counter.write("\f\r\n");
  return PageCount{counter.pages(), false};
}

}  // namespace tolvern
