#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvern::pjl {

// The Universal Exit Language command: it ends whatever language the printer
// is in and makes it read PJL lines.
inline constexpr std::string_view kUel = "\x1b%-12345X";

// A job's name may hold this many characters; the printer keeps no more.
inline constexpr std::size_t kNameCharacters = 80;
// The control panel of an office printer shows a line of this many.
inline constexpr std::size_t kPanelColumns = 16;

// The name a job goes by on the printer: the file's name made fit for a PJL
// string, which holds printable ASCII and no quotes. A quote becomes an
// apostrophe, a control byte or an invalid byte "?", a character beyond
// ASCII one "?"; a name longer than the printer keeps loses its start
// ("..." in its place), so the file's own name stays.
std::string job_name(std::string_view file);

// What the panel shows while the printer works on the job: the last part of
// the file's path, made safe as the name is and fitted to the panel.
std::string panel_text(std::string_view file);

// How the job is wrapped.
struct Wrapper {
  std::string name;             // as job_name() makes it
  std::string display;          // as panel_text() makes it
  bool page_reports = false;    // the printer reports every page it finishes
  bool ask_page_count = false;  // the printer's page counter before the job
};

// What goes before the job: the UEL, a bare "@PJL" line, the job's name and
// panel text, the status reports asked for and the switch to PCL. Each line
// ends with LF; there is no empty line.
std::string job_header(const Wrapper& wrapper);

// What goes after the job: UEL, the end of the named job, UEL. Nothing
// follows the last UEL.
std::string job_trailer(const Wrapper& wrapper);

// A question for the printer's page counter outside any job, framed as a job
// is: UEL, the question, UEL.
std::string page_count_query();

}  // namespace tolvern::pjl
