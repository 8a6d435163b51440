/*
 * Feeds a PCL stream to an external interpreter process and turns the files it writes, one per
 * page, into text at known positions or into picture bytes. Both public calls go through the same
 * runner, which works in a temporary folder of its own, gathers the pages in number order and
 * removes the folder before it returns. For text, each page's XML is then matched item by item and
 * its characters are grouped into lines by baseline; a line can afterwards be laid out as a string
 * at a given pitch.
 */
#include "support/interpreter_pages.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "base/cp437.h"

namespace tolvern::testing {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Numeric character references (&#x263a; &#233;) as UTF-8.
std::string unescape_numbers(const std::string& text) {
  static const std::regex kReference("&#(x[0-9a-fA-F]+|[0-9]+);");
  std::string out;
  auto from = text.cbegin();
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kReference);
       it != std::sregex_iterator(); ++it) {
    // Copies the plain text between the previous reference and this one; whatever follows the last
    // reference is added after the loop.
    out.append(from, text.cbegin() + it->position());
    const std::string digits = (*it)[1];
    const auto code = digits[0] == 'x' ? std::stoul(digits.substr(1), nullptr, 16)
                                       : std::stoul(digits, nullptr, 10);
    append_utf8(out, static_cast<char32_t>(code));
    from = text.cbegin() + it->position() + it->length();
  }
  out.append(from, text.cend());
  return out;
}

std::string unescape(std::string text) {
  text = unescape_numbers(text);
  // "&amp;" has to come last: "&amp;lt;" then ends as the literal text "&lt;", where decoding it
  // earlier would go on to make "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities) {
    // The search resumes after the character just put in, so "&amp;amp;" becomes "&amp;" and is
    // not decoded a second time.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
      text.replace(at, std::string(from).size(), to);
    }
  }
  return text;
}

InterpretedPage read_page(const std::string& xml, const SheetGeometry& sheet) {
  // Each character, or the span that gives the font of those after it.
  static const std::regex kItem(
      R"re(<span [^>]*font="([^"]*)"|<char bbox="(-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+)" c="([^"]*)"/>)re");
  std::map<long, std::vector<InterpretedLine::Glyph>> by_baseline;
  std::string font;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), kItem); it != std::sregex_iterator();
       ++it) {
    // Group 1 takes part only in a span match; its font then holds for the characters that follow,
    // until the next span.
    if ((*it)[1].matched) {
      font = (*it)[1];
      continue;
    }
    const double x0 = std::stod((*it)[2]);
    const double y0 = std::stod((*it)[3]);
    const double x1 = std::stod((*it)[4]);
    const double y1 = std::stod((*it)[5]);
    InterpretedLine::Glyph glyph{0, unescape((*it)[6]), font};
    double baseline = 0;
    if (x0 == x1 && y0 != y1) {
      // Landscape: the text runs up the sheet.
      baseline = x0;
      // With the default sheet, y0 = 766.8 gives 792 - 766.8 - 18 = 7.2 points along the line.
      glyph.x = sheet.sheet_length - y0 - sheet.offset;
    } else {
      baseline = y0;
      glyph.x = x0 - sheet.offset;
    }
    by_baseline[std::lround(baseline)].push_back(std::move(glyph));
  }
  InterpretedPage page;
  for (auto& [baseline, glyphs] : by_baseline) {
    page.lines.push_back(InterpretedLine{static_cast<double>(baseline), std::move(glyphs)});
  }
  return page;
}

// Runs the interpreter with `device` on the stream and gives each page's
// output file, in page order (by sheet, copies included).
std::vector<std::string> run_interpreter(const std::string& stream,
                                         const std::vector<std::string>& device,
                                         const std::string& extension) {
  const auto gpcl6 = interpreter_path();
  if (!gpcl6) throw std::runtime_error("no PCL interpreter");
  std::string folder_template = (fs::temp_directory_path() / "tolvern-pcl-XXXXXX").string();
  if (::mkdtemp(folder_template.data()) == nullptr) throw std::runtime_error("mkdtemp");
  const fs::path folder = folder_template;
  {
    // The inner block closes the file, so that all its bytes are written before the child opens
    // it.
    std::ofstream job(folder / "job.pcl", std::ios::binary);
    job << stream;
  }
  std::vector<std::string> arguments = {"gpcl6", "-q", "-dNOPAUSE"};
  arguments.insert(arguments.end(), device.begin(), device.end());
  arguments.push_back("-sOutputFile=" + (folder / ("page-%d." + extension)).string());
  arguments.push_back((folder / "job.pcl").string());
  std::vector<char*> argv;
  // These pointers lead into the strings of `arguments`, which must not change or move until the
  // child has started.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::execv(gpcl6->c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Death by a signal counts as failure too, as does the 127 the child returns when execv fails.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fs::remove_all(folder);
    throw std::runtime_error("the interpreter failed");
  }
  // Directory order is unspecified and by name "page-10" sorts before "page-2", so the pages are
  // ordered by number; stol stops at the dot before the extension.
  std::map<long, fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("page-", 0) == 0) files[std::stol(name.substr(5))] = entry.path();
  }
  std::vector<std::string> pages;
  for (const auto& [number, path] : files) pages.push_back(read_all(path));
  fs::remove_all(folder);
  return pages;
}

}  // namespace

std::optional<std::string> interpreter_path() {
  // GPCL6 names another one; the one of the tools beside the source folder
  // is the default.
  const char* named = std::getenv("GPCL6");
  const fs::path path = named != nullptr && *named != '\0'
                            ? fs::path(named)
                            : fs::path(TOLVERN_SOURCE_DIR) / ".." / "shared" / "tools" / "gpcl6";
  // When GPCL6 names something that cannot be executed the result is empty; the default is not
  // tried instead.
  if (::access(path.c_str(), X_OK) == 0) return path.string();
  return std::nullopt;
}

std::vector<InterpretedPage> interpret(const std::string& stream, const SheetGeometry& sheet) {
  std::vector<InterpretedPage> pages;
  for (const std::string& xml :
       run_interpreter(stream, {"-sDEVICE=txtwrite", "-dTextFormat=0"}, "xml")) {
    pages.push_back(read_page(xml, sheet));
  }
  return pages;
}

std::vector<std::string> interpret_pictures(const std::string& stream) {
  return run_interpreter(stream, {"-sDEVICE=pnggray", "-r50"}, "png");
}

}  // namespace tolvern::testing

namespace tolvern::testing {

std::string InterpretedLine::text(double pitch) const {
  // Later characters at the same place overprint earlier ones; the last is kept.
  std::map<long, std::string> columns;
  // Rounding absorbs small offsets: at pitch 7.2, x = 21.5 gives 2.99 and so column 3. Places left
  // of the logical page go to column 0.
  for (const auto& glyph : glyphs) columns[std::max(0L, std::lround(glyph.x / pitch))] = glyph.text;
  std::string out;
  long column = 0;
  for (const auto& [at, text] : columns) {
    while (column < at) {
      out += ' ';
      ++column;
    }
    out += text;
    // Counted per glyph and not from the length of `out`, since one character may take several
    // UTF-8 bytes.
    ++column;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace tolvern::testing
