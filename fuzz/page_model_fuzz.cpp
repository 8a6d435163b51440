// Feeds arbitrary bytes as a PCL stream to the scanner and to the page model
// of the preview, in pieces of random size (the first byte seeds the sizes),
// so that a sequence, its value, its data or a PJL line can be cut anywhere.
//
// Checked besides memory safety and time: what the scanner reports puts the
// stream together again byte for byte, at the offsets it gives, whatever the
// pieces; the model gives the same pages fed in pieces as fed whole, and its
// fast pass (no cells, a checkpoint every few pages) the same counts and
// layouts as the full one; each page laid out again from a checkpoint is the
// page of the first pass, cell for cell; the pages come numbered 1, 2, 3 ...
// with their lines top to bottom, and the summary adds them up.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/page_model.h"
#include "pages/pcl_commands.h"
#include "pages/pcl_scanner.h"

namespace {

// The symbol sets' table, built once (iconv reads the code pages then).
const tolvern::charsets::SetTables& tables() {
  static const tolvern::charsets::SetTables built = tolvern::charsets::SetTables::build();
  return built;
}

using namespace tolvern::pages;

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "page_model_fuzz: %s\n", what);
    std::abort();
  }
}

class Pieces {
 public:
  explicit Pieces(std::uint32_t seed) : state_(seed | 1u) {}
  std::size_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return 1 + state_ % 97;
  }

 private:
  std::uint32_t state_;
};

template <typename Feeder>
void feed_in_pieces(std::string_view stream, std::uint32_t seed, Feeder&& feed) {
  Pieces pieces(seed);
  while (!stream.empty()) {
    const std::size_t take = std::min(pieces.next(), stream.size());
    feed(stream.substr(0, take));
    stream.remove_prefix(take);
  }
}

// What the scanner reported, pieces of text and data joined, so that two
// ways of feeding the same stream can be compared.
struct Report {
  char kind;
  std::uint64_t offset;
  std::string bytes;
  friend bool operator==(const Report&, const Report&) = default;
};

class Recorder : public PclHandler {
 public:
  explicit Recorder(std::string_view stream) : stream_(stream) {}

  std::string rebuilt;  // the stream put together from the reports
  std::vector<Report> reports;

  void text(std::string_view bytes, std::uint64_t offset) override {
    require(!bytes.empty(), "an empty run of text");
    for (const char c : bytes) require(static_cast<unsigned char>(c) >= 32, "a control in text");
    add('t', bytes, offset, true);
  }
  void control(char code, std::uint64_t offset) override {
    require(static_cast<unsigned char>(code) < 32 && code != '\x1b', "a control that is none");
    add('c', std::string_view(&code, 1), offset, false);
  }
  void escape(char code, std::uint64_t offset) override {
    require(code >= '0' && code <= '~', "a two-character escape out of range");
    const char bytes[2] = {'\x1b', code};
    add('e', std::string_view(bytes, 2), offset, false);
  }
  std::uint64_t group(const PclGroup& g) override {
    require(g.parameterized >= '!' && g.parameterized <= '/', "a family out of range");
    require(g.group == 0 || (g.group >= '`' && g.group <= '~'), "a group character out of range");
    require(g.final >= '@' && g.final <= '^', "a terminator out of range");
    require(std::isfinite(g.value) && g.value >= 0, "a value not finite or below 0");
    require(g.has_value || g.value == 0, "a value without digits");
    require(g.negative <= g.has_sign, "a minus without a sign");
    require(g.first || in_sequence_, "a group going on with no sequence open");
    require(g.first == (!g.bytes.empty() && g.bytes[0] == '\x1b'), "ESC not on the first group");
    in_sequence_ = !g.last;
    add('g', g.bytes, g.offset, false);
    return data_length(g);
  }
  void data(std::string_view bytes, std::uint64_t offset) override {
    add('d', bytes, offset, true);
  }
  void pjl(std::string_view line, std::uint64_t offset) override {
    require(line.substr(0, 4) == "@PJL", "a PJL line without @PJL");
    const std::size_t line_feed = line.find('\n');
    require(line_feed == std::string_view::npos || line_feed + 1 == line.size(),
            "a PJL line with a line feed inside");
    add('p', line, offset, false);
    // A line too long is cut; the scanner steps over the rest of it.
    cut_line_ = line_feed == std::string_view::npos;
  }
  // The end of the stream: the rest of a cut PJL line is all that may be left.
  void end() { step_over_cut_line(stream_.size()); }
  void malformed(std::string_view bytes, std::uint64_t offset) override {
    // ESC and what followed it, or the rest of a combined sequence after its last group.
    require(!bytes.empty() && (bytes[0] == '\x1b' || in_sequence_), "malformed bytes from nowhere");
    in_sequence_ = false;
    add('m', bytes, offset, false);
  }

 private:
  void step_over_cut_line(std::uint64_t offset) {
    if (!cut_line_ || offset <= rebuilt.size()) return;
    const std::string_view rest = stream_.substr(rebuilt.size(), offset - rebuilt.size());
    const std::size_t line_feed = rest.find('\n');
    require(line_feed == std::string_view::npos || line_feed + 1 == rest.size(),
            "more than the rest of a cut PJL line stepped over");
    rebuilt += rest;
  }

  void add(char kind, std::string_view bytes, std::uint64_t offset, bool joins) {
    step_over_cut_line(offset);
    cut_line_ = false;
    if (kind != 'g' && kind != 'd') in_sequence_ = false;
    require(offset == rebuilt.size(), "a report not at the offset of its bytes");
    rebuilt += bytes;
    if (joins && !reports.empty() && reports.back().kind == kind &&
        reports.back().offset + reports.back().bytes.size() == offset) {
      reports.back().bytes += bytes;
      return;
    }
    reports.push_back({kind, offset, std::string(bytes)});
  }
  std::string_view stream_;
  bool in_sequence_ = false;
  bool cut_line_ = false;
};

std::vector<Report> scan(std::string_view stream, std::optional<std::uint32_t> seed) {
  Recorder recorder(stream);
  PclScanner scanner(recorder);
  if (seed) {
    feed_in_pieces(stream, *seed, [&](std::string_view piece) { scanner.feed(piece); });
  } else {
    scanner.feed(stream);
  }
  require(scanner.offset() == stream.size(), "the scanner's offset is not the stream's size");
  scanner.finish();
  recorder.end();
  require(recorder.rebuilt == stream, "the reports do not give the stream again");
  return recorder.reports;
}

struct Pages : PageSink {
  std::vector<Page> pages;
  void page(Page&& page) override { pages.push_back(std::move(page)); }
};

bool same_layout(const Layout& a, const Layout& b) {
  return a.paper == b.paper && a.landscape == b.landscape && a.lines_per_inch == b.lines_per_inch &&
         a.characters_per_inch == b.characters_per_inch && a.copies == b.copies &&
         a.width == b.width && a.columns == b.columns;
}

// The same page, ignoring the cells when one side kept none.
bool same_page(const Page& a, const Page& b, bool with_cells) {
  if (a.number != b.number || a.lines.size() != b.lines.size() || a.approximate != b.approximate ||
      !same_layout(a.layout, b.layout)) {
    return false;
  }
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    const Line& x = a.lines[i];
    const Line& y = b.lines[i];
    if (x.baseline != y.baseline || x.row != y.row || x.placed != y.placed ||
        x.cut_count != y.cut_count || x.cut_column != y.cut_column) {
      return false;
    }
    if (with_cells && (x.cells != y.cells || x.cut != y.cut)) return false;
  }
  return true;
}

void check_pages(const std::vector<Page>& pages, const Summary& summary) {
  std::int64_t lines = 0;
  std::int64_t lines_cut = 0;
  std::int64_t characters_cut = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    require(pages[i].number == static_cast<int>(i) + 1, "pages not numbered 1, 2, 3 ...");
    const std::vector<Line>& page_lines = pages[i].lines;
    for (std::size_t l = 1; l < page_lines.size(); ++l) {
      require(page_lines[l - 1].baseline < page_lines[l].baseline, "lines not top to bottom");
    }
    for (const Line& line : page_lines) {
      require(line.placed >= 0 && line.cut_count >= 0, "a count below 0");
      require((line.cut_count > 0) == (line.cut_column >= 0), "a cut column without a cut");
      lines_cut += line.cut_count > 0 ? 1 : 0;
      characters_cut += line.cut_count;
    }
    lines += static_cast<std::int64_t>(page_lines.size());
  }
  require(summary.pages == static_cast<int>(pages.size()), "the summary's page count");
  require(summary.lines == lines, "the summary's line count");
  require(summary.lines_cut == lines_cut && summary.characters_cut == characters_cut,
          "the summary's cut counts");
}

// Page `number` laid out again as the preview does it: from the last
// checkpoint at or before it, on pieces of the stream until it has ended.
std::optional<Page> lay_out_again(std::string_view stream, const std::vector<Checkpoint>& index,
                                  int number) {
  Checkpoint from;
  for (const Checkpoint& checkpoint : index) {
    if (checkpoint.page <= number) from = checkpoint;
  }
  struct Catcher : PageSink {
    int wanted = 0;
    std::optional<Page> found;
    void page(Page&& page) override {
      if (page.number == wanted) found = std::move(page);
    }
  } catcher;
  catcher.wanted = number;
  PageModel model(catcher, ModelOptions{}, tables(), from);
  stream.remove_prefix(static_cast<std::size_t>(from.offset));
  while (!stream.empty() && !catcher.found) {
    const std::size_t take = std::min<std::size_t>(64, stream.size());
    model.feed(stream.substr(0, take));
    stream.remove_prefix(take);
  }
  if (!catcher.found) model.finish();
  return std::move(catcher.found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint32_t seed = data[0] * 2654435761u;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

  require(scan(stream, std::nullopt) == scan(stream, seed),
          "the scanner reports differ with the pieces");

  // The preview's two passes: every page with its cells, and the counting.
  Pages full;
  PageModel full_model(full, ModelOptions{.keep_cells = true, .keep_checkpoints = true}, tables());
  feed_in_pieces(stream, seed, [&](std::string_view piece) { full_model.feed(piece); });
  full_model.finish();
  check_pages(full.pages, full_model.summary());

  Pages whole;
  PageModel whole_model(whole, ModelOptions{.keep_cells = true}, tables());
  whole_model.feed(stream);
  whole_model.finish();
  require(whole.pages.size() == full.pages.size(), "the page count differs with the pieces");
  for (std::size_t i = 0; i < whole.pages.size(); ++i) {
    require(same_page(whole.pages[i], full.pages[i], true), "a page differs with the pieces");
  }

  Pages counted;
  PageModel counting(
      counted, ModelOptions{.keep_cells = false, .keep_checkpoints = true, .checkpoint_every = 4},
      tables());
  counting.feed(stream);
  counting.finish();
  require(counted.pages.size() == full.pages.size(), "the fast pass counts other pages");
  for (std::size_t i = 0; i < counted.pages.size(); ++i) {
    require(same_page(counted.pages[i], full.pages[i], false), "the fast pass lays out otherwise");
  }

  for (const std::vector<Checkpoint>* index :
       {&full_model.checkpoints(), &counting.checkpoints()}) {
    for (std::size_t i = 0; i < index->size(); ++i) {
      const Checkpoint& checkpoint = (*index)[i];
      require(checkpoint.offset <= stream.size(), "a checkpoint past the stream");
      require(i == 0 || (checkpoint.offset > (*index)[i - 1].offset &&
                         checkpoint.page > (*index)[i - 1].page),
              "checkpoints not in stream order");
      require(checkpoint.page >= 1 && checkpoint.page <= static_cast<int>(full.pages.size()),
              "a checkpoint of a page that never ended");
    }
    for (const Page& page : full.pages) {
      const std::optional<Page> again = lay_out_again(stream, *index, page.number);
      require(again.has_value(), "a page not found again from its checkpoint");
      require(same_page(*again, page, true), "a page laid out again from a checkpoint differs");
    }
  }
  return 0;
}
