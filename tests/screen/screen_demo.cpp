// A small program on the terminal console, for the terminal test: a framed
// window with a shadow, a row of code page 437 glyphs, and the number of each
// key pressed, until Esc. The keys go to standard error when it ends.
#include <clocale>
#include <iostream>
#include <string>

#include "base/termination.h"
#include "screen/ncurses_console.h"
#include "screen/window_kit.h"

namespace {

using namespace tolvern;

constexpr WindowSpec kDemoWindow{
    .row = 5,
    .column = 13,
    .rows = 8,
    .columns = 55,
    .interior_attr = color_attribute(Colour::White, Colour::Cyan),
    .frame_attr = color_attribute(Colour::White, Colour::Cyan),
    .frame_style = FrameStyle::DoubleHorizontal,
    .shadow_attr = color_attribute(Colour::Black, Colour::Black, Blink::On),
    .shadow_kind = ShadowKind::Right,
    .opening_effect = OpeningEffect::Grow};

constexpr WindowSpec kKeyWindow{.row = 16,
                                .column = 30,
                                .rows = 3,
                                .columns = 20,
                                .interior_attr = color_attribute(Colour::LightGrey, Colour::Black),
                                .frame_attr = color_attribute(Colour::LightGrey, Colour::Black),
                                .frame_style = FrameStyle::DoubleVertical,
                                .shadow_attr = color_attribute(Colour::Black, Colour::LightGrey),
                                .shadow_kind = ShadowKind::Left,
                                .opening_effect = OpeningEffect::Grow};

int run() {
  NcursesConsole console;
  // The kit takes its step callback from the console, so the console is declared first and
  // outlives it.
  WindowKit windows(console.animation_step());
  windows.clear_screen();
  windows.print_at(1, 1, "SCREEN DEMO");
  windows.open_window(kDemoWindow);
  windows.window_print(2, 2, "Glyphs: \x01\x03\x0D\x1B\x7F\x82\xB0\xB1\xB2\xDB\xE0\xFB");
  windows.window_print_centered(4, "Press keys, Esc ends");
  windows.open_window(kKeyWindow);
  std::string keys;
  for (;;) {
    // The key is read against the kit's current screen, handed over anew on each pass, so the last
    // window changes go with it.
    const int key = console.wait_key(windows.screen());
    if (!keys.empty()) keys += ' ';
    keys += std::to_string(key);
    windows.clear_window();
    windows.window_print_centered(1, "KEY " + std::to_string(key));
    // The test for Esc comes after the key is stored and printed, so Esc itself is the last number
    // in the report.
    if (key == key::kEsc) break;
  }
  // Windows close in reverse order of opening: this takes away the key window, the next call the
  // demo window.
  windows.close_window();
  windows.close_window();
  console.report("screen_demo: keys " + keys);
  return 0;
}

}  // namespace

int main() {
  // ncurses draws characters by the program's locale, so this must run before run() builds the
  // console.
  std::setlocale(LC_ALL, "");
  install_termination_handlers();
  try {
    // The console is local to run(), so unwinding has destroyed it before a handler below writes
    // or returns.
    return run();
  } catch (const Interrupted& interrupted) {
    // Follows the shell's convention for death by signal: SIGINT, number 2, gives 130.
    return 128 + interrupted.signal;
  } catch (const std::exception& failure) {
    std::cerr << "screen_demo: " << failure.what() << "\n";
    return 1;
  }
}
