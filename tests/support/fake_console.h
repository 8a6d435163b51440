#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/console.h"

namespace tolvern::testing {

// A console with scripted keys that records what the program did with it.
// `poll_key` hands out keys queued in `keys_while_printing`, `poll_key_now`
// (the looks of a port that waits) those in `keys_while_stuck`; `wait_key`
// hands out the scripted keys and throws when the script has run out, so a
// test that waits for a key it never scripted fails instead of hanging.
class FakeConsole : public Console {
 public:
  struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("no scripted key left") {}
  };

  std::deque<int> keys;                 // for wait_key
  std::deque<int> keys_while_printing;  // for poll_key
  std::deque<int> keys_while_stuck;     // for poll_key_now
  std::vector<Sound> sounds;
  std::vector<std::string> reports;
  std::vector<std::chrono::milliseconds> sleeps;
  int waits = 0;
  int presents = 0;
  std::optional<CellScreen> last_waited_screen;
  std::vector<CellScreen> presented_screens;
  // How many screens had been presented when poll_key_now was first called.
  std::optional<std::size_t> presents_at_first_look;

  void present(const CellScreen& screen) override {
    ++presents;
    presented_screens.push_back(screen);
  }
  bool present_due() override { return false; }
  std::optional<int> poll_key() override {
    if (keys_while_printing.empty()) return std::nullopt;
    const int k = keys_while_printing.front();
    keys_while_printing.pop_front();
    return k;
  }
  std::optional<int> poll_key_now() override {
    if (!presents_at_first_look) presents_at_first_look = presented_screens.size();
    if (keys_while_stuck.empty()) return std::nullopt;
    const int k = keys_while_stuck.front();
    keys_while_stuck.pop_front();
    return k;
  }
  int wait_key(const CellScreen& screen) override {
    ++waits;
    last_waited_screen = screen;
    if (keys.empty()) throw ScriptExhausted();
    const int k = keys.front();
    keys.pop_front();
    return k;
  }
  void sound(Sound s) override { sounds.push_back(s); }
  void sleep(std::chrono::milliseconds d, const CellScreen&) override { sleeps.push_back(d); }
  void report(std::string_view line) override { reports.emplace_back(line); }
};

}  // namespace tolvern::testing
