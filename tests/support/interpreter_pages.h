#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvern::testing {

// A page as the PCL interpreter put it on paper: its lines of text, each at
// its baseline, in the logical page's coordinates.
struct InterpretedLine {
  struct Glyph {
    double x;  // points from the left edge of the logical page
    std::string text;
    std::string font;  // as the interpreter names it: "NimbusMono-Bold"
  };
  double baseline = 0;        // points from the top of the logical page
  std::vector<Glyph> glyphs;  // in the order they were printed

  // The characters at their columns, `pitch` points apart.
  std::string text(double pitch) const;
};

struct InterpretedPage {
  std::vector<InterpretedLine> lines;
};

// Where the logical page stands on the sheet, in points.
struct SheetGeometry {
  double sheet_length = 792;  // the sheet's long edge
  double offset = 18;         // the logical page's offset from the sheet's edge
};

// The interpreter's path: $GPCL6, else ../shared/tools/gpcl6 beside the
// source folder; nothing when it is not there.
std::optional<std::string> interpreter_path();

// Runs the interpreter's text device on the stream and reads the position
// of every character back.
std::vector<InterpretedPage> interpret(const std::string& stream, const SheetGeometry& sheet);

// The pages the interpreter draws of the stream, each as a PNG file's bytes
// (grey, 50 dots per inch): the same picture gives the same bytes.
std::vector<std::string> interpret_pictures(const std::string& stream);

}  // namespace tolvern::testing
