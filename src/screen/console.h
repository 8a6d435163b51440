#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/cell_screen.h"
#include "screen/full_screen.h"

namespace tolvern {

enum class Sound { Beep, ErrorSound };

// Key numbers as the field editor knows them: a character key by its code,
// an extended key by 255 + its scan code.
namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kCtrlY = 25;
inline constexpr int kEsc = 27;
inline constexpr int kShiftTab = 270;
inline constexpr int kHome = 326;
inline constexpr int kF2 = 315;
inline constexpr int kPageUp = 328;
inline constexpr int kUp = 327;
inline constexpr int kLeft = 330;
inline constexpr int kRight = 332;
inline constexpr int kEnd = 334;
inline constexpr int kDown = 335;
inline constexpr int kPageDown = 336;
inline constexpr int kIns = 337;
inline constexpr int kDel = 338;
}  // namespace key

// Where the screen is shown and keys come from: a terminal, or nothing at all
// in batch mode. Every wait shows the screen first.
class Console {
 public:
  virtual ~Console() = default;

  // Show the screen now (only the cells that changed).
  virtual void present(const CellScreen& screen) = 0;
  // Whether the screen is due to be shown again: the last showing is old
  // enough (about 60 per second) or the terminal changed size. Cheap enough
  // to ask for every printed line; the caller then draws what is drawn only
  // for a showing and calls present.
  virtual bool present_due() = 0;
  // A key if one is waiting; never waits. Cheap enough for every printed
  // line: a terminal may look only now and then.
  virtual std::optional<int> poll_key() = 0;
  // A key if one is waiting, looked for now; never waits. For a loop that
  // already waits between its looks (a printer that takes nothing).
  virtual std::optional<int> poll_key_now() { return poll_key(); }
  // Shows the screen, then waits for a key.
  virtual int wait_key(const CellScreen& screen) = 0;
  virtual void sound(Sound sound) = 0;
  // Shows the screen, then pauses.
  virtual void sleep(std::chrono::milliseconds duration, const CellScreen& screen) = 0;
  // A line for standard error; a terminal writes it once the terminal is restored.
  virtual void report(std::string_view line) = 0;
  // A line that tells how the job goes and is no error (what the printer
  // reports of it): written as report() writes; the CUPS filter makes it an
  // INFO: line.
  virtual void note(std::string_view line) { report(line); }
  // The printer reports that it has printed page `page` of the job, or, at
  // its end and when it reported no page one by one, how many it printed.
  // Nothing is shown for it; the CUPS filter tells the scheduler (PAGE:).
  virtual void printer_page(std::int64_t page) { (void)page; }
  virtual void printer_pages(std::int64_t total) { (void)total; }
  // The whole terminal for a view of its own (the preview's pager), where
  // there is a terminal; nothing in batch mode.
  virtual FullScreen* full_screen() { return nullptr; }
};

}  // namespace tolvern
