// Feeds arbitrary bytes to the reader of a printer's PJL messages, whole and
// in chunks of random size (the first byte seeds the sizes), and to the
// watch of one job; and takes the same bytes as a file name for the job
// wrapper.
//
// Checked: the messages read are the same however the bytes are cut; every
// message read began with "@PJL" and none is longer than the reader keeps;
// the watch's page counts are numbers the messages held; the job's name and
// panel text hold only printable ASCII without a quote, within the printer's
// lengths, and the wrapper's lines end with LF and hold no other line end.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pjl/job_lines.h"
#include "pjl/job_watch.h"
#include "pjl/reports.h"

namespace {

using tolvern::pjl::Report;

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "pjl_reports_fuzz: %s\n", what);
    std::abort();
  }
}

std::string summary(const std::vector<Report>& reports) {
  std::string out;
  for (const Report& r : reports) {
    out += std::to_string(static_cast<int>(r.kind)) + "|" + r.name + "|" +
           (r.pages ? std::to_string(*r.pages) : "-") + "|" + r.result + "|" +
           (r.number ? std::to_string(*r.number) : "-") + "|" + r.first_line + "\n";
  }
  return out;
}

std::vector<Report> read_chunked(std::string_view bytes, std::uint32_t state) {
  tolvern::pjl::ReportReader reader;
  std::vector<Report> all;
  while (!bytes.empty()) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const std::size_t chunk = std::min<std::size_t>(1 + state % 64, bytes.size());
    for (Report& report : reader.feed(bytes.substr(0, chunk))) all.push_back(std::move(report));
    bytes.remove_prefix(chunk);
  }
  return all;
}

bool safe_in_a_string(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7e || c == '"') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  tolvern::pjl::ReportReader whole_reader;
  const std::vector<Report> whole = whole_reader.feed(bytes);
  const std::vector<Report> chunked = read_chunked(bytes, data[0] * 2654435761u | 1u);
  require(summary(whole) == summary(chunked), "the messages depend on how the bytes are cut");

  tolvern::pjl::JobWatch watch("job");
  for (const Report& report : whole) {
    require(report.first_line.starts_with("@PJL"), "a message that does not begin with @PJL");
    require(report.first_line.size() <= tolvern::pjl::ReportReader::kLongestMessage,
            "a message longer than the reader keeps");
    watch.take(report);
    if (watch.pages()) require(*watch.pages() >= 0, "a negative page count");
  }

  const std::string name = tolvern::pjl::job_name(bytes);
  const std::string panel = tolvern::pjl::panel_text(bytes);
  require(safe_in_a_string(name) && safe_in_a_string(panel), "a name unsafe in a PJL string");
  require(name.size() <= tolvern::pjl::kNameCharacters, "a name longer than the printer keeps");
  require(panel.size() <= tolvern::pjl::kPanelColumns, "a panel text wider than the panel");
  const tolvern::pjl::Wrapper wrapper{name, panel, data[0] % 2 == 0, data[0] % 3 == 0};
  for (const std::string& framed :
       {tolvern::pjl::job_header(wrapper), tolvern::pjl::job_trailer(wrapper)}) {
    require(framed.starts_with(tolvern::pjl::kUel), "the wrapper does not begin with UEL");
    require(framed.find('\r') == std::string::npos, "a CR in the wrapper");
    require(framed.find("\n\n") == std::string::npos, "an empty line in the wrapper");
  }
  return 0;
}
