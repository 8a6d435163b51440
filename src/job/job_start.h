#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "run/run.h"

namespace tolvern {

enum class JobStart { Printing, FileMissing };

// Completes the port name, finds and opens the text file, then opens the
// printer port, sends the font clearing, the reset and the set-up sequence,
// and opens the printing window. A missing file opens nothing: in a terminal
// the not-found window opens and the file name is emptied (in batch mode
// nothing is drawn). Throws RunError.
JobStart start_job(Run& run);

// What start_job sends before the text: the PJL wrapper's opening lines
// when the printer speaks PJL, the font clearing, the reset and the set-up.
std::string job_start_bytes(const Run& run);

// What stands in the way of a text file that start_job found nothing to
// open under, after its name: " DOES NOT EXIST", " IS A DIRECTORY".
std::string_view absent_text_file_words(TextFileKind kind);

// The batch line's words for such a file: "NAME DOES NOT EXIST".
std::string absent_text_file_line(const FileSystem& files, std::string_view name);

}  // namespace tolvern
