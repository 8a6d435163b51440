#pragma once

#include <functional>
#include <memory>

#include "platform/port.h"
#include "screen/console.h"

namespace tolvern {

// The console as the run uses it: before any wait (a key, a pause) the bytes
// written to the printer are flushed, so the printer never waits on the
// program; sounds are dropped in quiet mode. What the run draws only when
// the screen is shown is drawn before each showing.
class RunConsole final : public Console {
 public:
  RunConsole(Console& inner, const std::unique_ptr<Port>& printer, bool quiet)
      : inner_(inner), printer_(printer), quiet_(quiet) {}

  // Called before every showing of the screen (a present, a wait for a key,
  // a pause) until it is set to nothing: for what changes far more often
  // than the screen is shown, such as the line count while printing.
  void draw_when_shown(std::function<void()> draw) { draw_when_shown_ = std::move(draw); }

  void present(const CellScreen& screen) override {
    draw_pending();
    inner_.present(screen);
  }
  bool present_due() override { return inner_.present_due(); }
  std::optional<int> poll_key() override { return inner_.poll_key(); }
  std::optional<int> poll_key_now() override { return inner_.poll_key_now(); }
  int wait_key(const CellScreen& screen) override;
  void sound(Sound sound) override;
  void sleep(std::chrono::milliseconds duration, const CellScreen& screen) override;
  void report(std::string_view line) override { inner_.report(line); }
  void note(std::string_view line) override { inner_.note(line); }
  void printer_page(std::int64_t page) override { inner_.printer_page(page); }
  void printer_pages(std::int64_t total) override { inner_.printer_pages(total); }
  FullScreen* full_screen() override { return inner_.full_screen(); }

 private:
  void flush_printer();
  void draw_pending() {
    if (draw_when_shown_) draw_when_shown_();
  }

  Console& inner_;
  const std::unique_ptr<Port>& printer_;
  bool quiet_;
  std::function<void()> draw_when_shown_;
};

}  // namespace tolvern
