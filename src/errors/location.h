#pragma once

namespace tolvern {

// Where in the program a failing operation lies: one number for every
// operation that can fail. The number is shown in the general message
// ("ERROR # n AT location") and on the standard-error line.
enum class Location : int {
  // Settings menu: a key wait (no port is open there).
  MenuFieldKey = 200,
  // Job start.
  OpenPort = 310,
  WriteReset = 320,
  OpenTextFile = 330,
  // Print loop.
  ReadLine = 400,
  TranslateLine = 410,
  WriteLine = 420,
  // End of job.
  WriteFormFeed = 500,
  DrainPort = 510,
  // The printer's PJL report of the job, and what it says.
  PrinterReport = 520,
  // Soft-font download.
  ReadFontBlock = 600,
  WriteFontId = 610,
  OpenFontFile = 620,
  CopyFontFile = 630,
  FontPromptKey = 640,
  TooManyFontsPause = 650,
  BlockEndBeep = 660,
};

constexpr int location_number(Location where) {
  return static_cast<int>(where);
}

// Whether the operation at a location works on the printer port (opening,
// writing, draining, and the flush before every wait), so that a message
// naming a file names the port. The rest read the text or a font file.
constexpr bool is_port_operation(Location where) {
  switch (where) {
    case Location::OpenTextFile:
    case Location::ReadLine:
    case Location::TranslateLine:
    case Location::ReadFontBlock:
    case Location::OpenFontFile:
      return false;
    default:
      return true;
  }
}

}  // namespace tolvern
