#pragma once

#include <string>

namespace tolvern {

// The settings of the one job of a run, as the menu holds them: texts, never
// turned into numbers here.
struct JobSettings {
  std::string paper_source = "0";
  std::string lines_per_inch = "6";
  std::string page_size = "2";
  std::string orientation = "P";
  std::string orientation_code;  // "0" portrait, "1" landscape, set when the field is left
  std::string copies = "1";
  std::string sides;  // duplex: empty (not sent), "0" one-sided, "1" long edge, "2" short edge
  std::string encoding = "auto";  // auto, utf-8, raw: how the text's bytes are read
  std::string symbol_sets;        // the printer's sets to convert into; empty: the default list
  std::string file_to_print;
  std::string printer_port;
};

}  // namespace tolvern
