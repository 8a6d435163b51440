#pragma once

#include "screen/window_kit.h"

namespace tolvern {

// The program's windows, each named for what it shows; in one place so the
// screen's tests draw the very windows the program opens.

// The settings menu: white on cyan, double horizontal lines, a right shadow;
// it grows open.
inline constexpr WindowSpec kMenuWindow{
    .row = 5,
    .column = 13,
    .rows = 18,
    .columns = 55,
    .interior_attr = color_attribute(Colour::White, Colour::Cyan),
    .frame_attr = color_attribute(Colour::White, Colour::Cyan),
    .frame_style = FrameStyle::DoubleHorizontal,
    .shadow_attr = color_attribute(Colour::Black, Colour::Black, Blink::On),
    .shadow_kind = ShadowKind::Right,
    .opening_effect = OpeningEffect::Grow,
};

// A file to print that is not there: black on light grey with a light grey
// frame, double vertical lines, over the bottom of the menu.
inline constexpr WindowSpec kNotFoundWindow{
    .row = 20,
    .column = 5,
    .rows = 3,
    .columns = 70,
    .interior_attr = color_attribute(Colour::Black, Colour::LightGrey),
    .frame_attr = color_attribute(Colour::LightGrey, Colour::Black),
    .frame_style = FrameStyle::DoubleVertical,
    .shadow_attr = color_attribute(Colour::Black, Colour::LightGrey),
    .shadow_kind = ShadowKind::Right,
    .opening_effect = OpeningEffect::Grow,
};

// The line count while printing: light grey on black, under the title, with
// a left shadow of blocks.
inline constexpr WindowSpec kPrintingWindow{
    .row = 3,
    .column = 25,
    .rows = 3,
    .columns = 30,
    .interior_attr = color_attribute(Colour::LightGrey, Colour::Black),
    .frame_attr = color_attribute(Colour::LightGrey, Colour::Black),
    .frame_style = FrameStyle::DoubleVertical,
    .shadow_attr = color_attribute(Colour::Black, Colour::LightGrey),
    .shadow_kind = ShadowKind::Left,
    .opening_effect = OpeningEffect::Grow,
};

// The printer's report awaited once the job is sent: the printing window's
// colours and place, wide enough for the page the printer reports and the
// file's name; it takes the printing window's place at once.
inline constexpr WindowSpec kPrinterReportWindow{
    .row = 3,
    .column = 15,
    .rows = 3,
    .columns = 50,
    .interior_attr = color_attribute(Colour::LightGrey, Colour::Black),
    .frame_attr = color_attribute(Colour::LightGrey, Colour::Black),
    .frame_style = FrameStyle::DoubleVertical,
    .shadow_attr = color_attribute(Colour::Black, Colour::LightGrey),
    .shadow_kind = ShadowKind::Left,
    .opening_effect = OpeningEffect::None,
};

// The font being sent: light grey on black with double vertical lines and a
// right shadow; its one interior row is screen row 21, columns 6 to 73.
inline constexpr WindowSpec kSoftFontWindow{
    .row = 20,
    .column = 5,
    .rows = 3,
    .columns = 70,
    .interior_attr = color_attribute(Colour::LightGrey, Colour::Black),
    .frame_attr = color_attribute(Colour::LightGrey, Colour::Black),
    .frame_style = FrameStyle::DoubleVertical,
    .shadow_attr = color_attribute(Colour::Black, Colour::LightGrey),
    .shadow_kind = ShadowKind::Right,
    .opening_effect = OpeningEffect::Grow,
};

// An error: row 20, the full width, black on light grey, single lines, drawn
// at once, no shadow.
inline constexpr WindowSpec kErrorWindow{
    .row = 20,
    .column = 1,
    .rows = 3,
    .columns = 80,
    .interior_attr = color_attribute(Colour::Black, Colour::LightGrey),
    .frame_attr = color_attribute(Colour::Black, Colour::LightGrey),
    .frame_style = FrameStyle::Single,
    .shadow_attr = color_attribute(Colour::Black, Colour::Black),
    .shadow_kind = ShadowKind::None,
    .opening_effect = OpeningEffect::None,
};

}  // namespace tolvern
